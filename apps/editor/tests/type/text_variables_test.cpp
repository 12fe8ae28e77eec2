// Variable bindings in a document's information: a layer bound to at most one name, a
// name to one layer, other keys left alone.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "type/text_variables.h"

namespace orvane {
namespace {

using Info = std::map<std::string, std::string>;

TEST(BindTextVariable, MovesANameAndRenamesALayer) {
    Info info{{"author", "Ana"}, {"var:title", "4"}};
    bind_text_variable(info, LayerId{7}, "  price ");
    EXPECT_EQ(info, (Info{{"author", "Ana"}, {"var:price", "7"}, {"var:title", "4"}}));
    // The name moves to another layer; the layer it leaves is unbound.
    bind_text_variable(info, LayerId{4}, "price");
    EXPECT_EQ(info, (Info{{"author", "Ana"}, {"var:price", "4"}}));
    // A layer takes a new name in place of its old one; a blank name only unbinds.
    bind_text_variable(info, LayerId{4}, "cost");
    EXPECT_EQ(info, (Info{{"author", "Ana"}, {"var:cost", "4"}}));
    bind_text_variable(info, LayerId{4}, "   ");
    EXPECT_EQ(info, (Info{{"author", "Ana"}}));
}

}  // namespace
}  // namespace orvane

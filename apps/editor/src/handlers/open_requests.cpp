// Paths to open (the command line, the home screen, a drop) become open requests in
// their order. A free transform or warp under way is committed first: the box belongs to
// the layers it began on, and the opened document will take the focus from them.
#include "app/app.h"
#include "tools/free_transform_session.h"

namespace orvane {

void App::queue_open_requests(const std::vector<std::string>& paths) {
    finish_transforms(*this, true);
    for (const auto& p : paths) files.file_requests.push_back(FileRequest::open(p));
}

}  // namespace orvane

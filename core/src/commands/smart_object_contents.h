#pragma once
// A smart object's contents and files: embedding linked smart objects, reloading them
// from their files, saving the contents, turning an embedded smart object into a linked
// one, relinking or replacing the contents, writing an edited contents document back,
// and resetting the placement to the contents' own size. Every change is one step.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "model/smart_object.h"

namespace orvane {

using SmartObjectBatch = std::vector<std::pair<LayerId, SmartObject>>;

// All: every linked smart object of the tree, in tree order. Otherwise the target smart
// object when it is linked. "no linked smart object" (and the target's errors).
Result<SmartObjectBatch> collect_linked_smart_objects(const EditSession& session, bool all);
// "Embed Linked" / "Embed All Linked": the links are dropped, the contents stay.
Status embed_linked_smart_objects(EditSession& session, bool all);
// "Update Modified Content" / "Update All Modified Content": every linked file read
// again (a reader's error is returned before anything is recorded); placement, filters
// and link stay.
Status update_modified_content(EditSession& session, bool all);
// The target's contents written by the path's extension (any case): the own package,
// PSD or PSB, else a flattened image by the exporter. Records nothing.
Status save_smart_object_contents(const EditSession& session, const std::filesystem::path& path);
// "Convert to Linked": the contents saved to the path, which becomes the link.
Status convert_to_linked(EditSession& session, const std::filesystem::path& path);
// "Relink to File" (the path becomes the link) / "Replace Contents" (the link stays):
// the active layer's contents become the file's. "no active layer", the group error.
Status relink_or_replace_contents(EditSession& session, const std::filesystem::path& path, bool relink);
// The layer's smart object gets `contents` (and the link when given) under `label`;
// "the layer is not a smart object".
Status replace_smart_object_document(EditSession& session, LayerId layer, Document contents,
                                     std::optional<std::string> link, std::string label);
// "Reset Transform": the contents at their own size around the quad's centre, the
// top-left on whole pixels (halves away from zero).
Status reset_smart_object_transform(EditSession& session);

}  // namespace orvane

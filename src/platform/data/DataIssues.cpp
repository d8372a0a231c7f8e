/*
 * Forwards each issue to the reader's ErrorAtPath with field and message unchanged.
 */
#include "platform/data/DataIssues.h"

#include "platform/data/FieldReader.h"

namespace platform {

void DataIssues::Add(std::string_view field, std::string_view message) { reader.ErrorAtPath(field, message); }

}  // namespace platform

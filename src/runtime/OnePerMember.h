#pragma once

#include "platform/data/DataIssues.h"
#include "platform/data/EnumNames.h"

#include <fmt/core.h>

#include <cstddef>
#include <string_view>

namespace Utilities {

// Lists generated from an enumeration hold exactly one element per member: a missing member has
// nothing to show or read, and a second one would be a row nobody can reach.
// memberOf(element) gives the element's member; `kind` names the element in messages ("entry").
template <platform::NamedEnum E, typename List, typename MemberOf>
void CheckOnePerMember(platform::DataIssues& issues, std::string_view listField, std::string_view memberField,
                       const List& list, MemberOf memberOf, std::string_view kind) {
  for (const auto& [member, name] : platform::EnumNames<E>::Names) {
    std::size_t first = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (memberOf(list[i]) != member) continue;
      if (first == list.size())
        first = i;
      else
        issues.Add(fmt::format("{}/{}/{}", listField, i, memberField),
                   fmt::format("{} has an {} already, at index {}", name, kind, first));
    }
    if (first == list.size()) issues.Add(listField, fmt::format("no {} for {}", kind, name));
  }
}

}  // namespace Utilities

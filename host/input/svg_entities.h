// Internal DTD entities (<!ENTITY ns_svg "http://www.w3.org/2000/svg">, as
// some editors write their namespaces) expanded in the text before the XML
// is parsed, within bounds, since pugixml expands none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bevelhost {

// What the expanded text may grow to: a billion laughs stops here.
inline constexpr size_t kMaxExpandedSvgBytes = size_t{16} << 20;

// The text with every reference to an entity of its internal subset
// replaced by the entity's value (references inside values too), or the
// text as it is when it declares none.  Throws Error for text that would
// grow beyond kMaxExpandedSvgBytes or an entity that refers to itself.
std::string withSvgEntitiesExpanded(std::string_view xml);

}  // namespace bevelhost

/*
 * Replays JSON rows as calls on an SvgTreeBuilder. Each row's depth tells how many open elements
 * to close before its own is opened, so no row needs to say where an element ends. Row forms and
 * types are checked here, while the bounds on nesting, element count and text are left to the
 * builder.
 */
#include "input/svg_tree_json.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "bevelhost/error.h"
#include "common/quoted_excerpt.h"

namespace bevelhost {

namespace {

using nlohmann::json;

// The row's depth, which may go down to any level above but up only one.
size_t rowDepth(const json& v, size_t deepestAllowed, const std::string& where) {
    // Parsed JSON holds such numbers as unsigned, JSON built in code as signed.
    const bool whole =
        v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
    if (!whole) throw Error(where + ": the depth must be a whole number 0 or more");
    const std::uint64_t depth = v.get<std::uint64_t>();
    // One comparison serves both cases: the first row is allowed 0 only, a later one as many
    // levels as are open.
    if (depth > deepestAllowed) {
        throw Error(where + ": depth " + std::to_string(depth) +
                    (deepestAllowed == 0 ? " for the root, not 0"
                                         : " is more than one below the row before"));
    }
    return static_cast<size_t>(depth);
}

void addRow(const json& row, size_t index, SvgTreeBuilder& tree) {
    // Rows are counted from 1 in messages.
    const std::string where = "\"svg\" row " + std::to_string(index + 1);
    if (!row.is_array() || row.size() < 2 || row.size() > 4) {
        throw Error(where + " must be [depth, name], [depth, name, {attributes}] or " +
                    "[depth, name, {attributes}, \"text\"]");
    }
    const size_t open = static_cast<size_t>(tree.depth());
    // After a row at depth 2 three elements are open, so depth 3 makes a child of it. Depth 1
    // instead closes two and leaves the root open to take the new element as a child.
    const size_t depth = rowDepth(row[0], index == 0 ? 0 : open, where);
    if (index > 0 && depth == 0) throw Error(where + ": a second root element");
    if (!row[1].is_string() || row[1].get_ref<const std::string&>().empty()) {
        throw Error(where + ": the name must be a non-empty string");
    }
    while (static_cast<size_t>(tree.depth()) > depth) tree.close();
    // The tree's bounds give the same message as for an XML file.
    tree.open(row[1].get<std::string>());
    if (row.size() < 3) return;
    if (!row[2].is_object()) throw Error(where + ": the attributes must be an object");
    for (const auto& [name, value] : row[2].items()) {
        if (!value.is_string())
            throw Error(where + ": attribute " + quotedExcerpt(name) + " is not a string");
        tree.attribute(name, value.get<std::string>());
    }
    if (row.size() < 4) return;
    if (!row[3].is_string()) throw Error(where + ": the text must be a string");
    tree.text(row[3].get_ref<const std::string&>());
}

}  // namespace

SvgElement svgTreeFromJson(const json& rows) {
    if (!rows.is_array() || rows.empty()) {
        throw Error("\"svg\" must be a non-empty list of [depth, name, {attributes}] rows");
    }
    SvgTreeBuilder tree;
    for (size_t i = 0; i < rows.size(); ++i) addRow(rows[i], i, tree);
    while (tree.depth() > 0) tree.close();
    // The last row leaves its whole path open, and finish() would throw had the loop above not
    // closed it. The list is known not to be empty, so there is a root to return.
    return tree.finish();
}

}  // namespace bevelhost

#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Reads one JSON document from `text` into `document`, in time linear in the size of the text,
/// refusing what the JSON reader would otherwise let through: nesting deeper than `maxDepth` levels, a
/// member name given twice in one object (the reader would keep the last one), a NUL byte (the reader
/// would stop there and ignore the rest) and numbers beyond a double.
/// Returns "" when the document is read, else what is wrong with where it is: the JSON path where it
/// is known ("/objects/3/hp: number overflow parsing '1e400'"), else the line and column ("line 2,
/// column 7: a NUL byte ..."); syntax errors keep the reader's own text ("parse error at line 1, column
/// 5: ..."). The text is quoted as it is; pass messages through PrintableText before showing them.
/// Defined for nlohmann::json and nlohmann::ordered_json (members in file order).
template <class Json>
[[nodiscard]] std::string ReadJson(std::string_view text, int maxDepth, Json& document);

/// "line 3, column 14" for the byte at `offset` of `text` (both counted from 1, columns in bytes).
[[nodiscard]] std::string LineAndColumn(std::string_view text, std::size_t offset);

}  // namespace engine

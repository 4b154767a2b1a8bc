// The catalogs that a catalog names in turn. The parser reads them all before the document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace OpenSP {

// The paths of the catalogs that the catalog at `path`, whose text is `text`, names in CATALOG and
// DELEGATE entries, each resolved as the parser resolves it: from the catalog's folder or its BASE.
std::vector<std::string> catalogsNamedIn(const std::string& path, std::string_view text);

}  // namespace OpenSP

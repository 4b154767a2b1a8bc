// The inputs of a subdocument that is left as a reference, and so is not converted in this run.
#pragma once

#include "converter/protected_files.h"

namespace OpenSP {

// The parser does not notice a subdocument that includes itself.
constexpr int deepestSubdocumentNesting = 64;

// How the parser of the main document reads a subdocument that it refers to.
SgmlParser::Params subdocumentParams(const SubdocEntityEvent& event, const Host& host);

// Reads the subdocument quietly, and protects every file that it or its own subdocuments read or declare.
void readSubdocumentInputs(const SubdocEntityEvent& event, ProtectedFiles& protectedFiles, const Host& host);

}  // namespace OpenSP

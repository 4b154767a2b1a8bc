// The letter case in which names are written.
#pragma once

#include "converter/opensp.h"
#include "converter/output_options.h"

namespace OpenSP {

// Digits are not name characters here.
bool isNameCharacter(Char character);

// A result is valid until the next call, and no longer than the argument.
class Names {
public:
    explicit Names(const OutputOptionSet& options) : options_{options} {}

    void useSyntax(const Syntax& syntax);

    Chars foldedName(const StringC& name);
    Chars of(const ElementType& element) { return choose(element.name(), element.origName()); }
    Chars of(const AttributeDefinition& attribute) { return choose(attribute.name(), attribute.origName()); }

    bool equalUnderFolding(Chars a, Chars b) const;

private:
    Chars choose(const StringC& folded, const StringC& spelled);

    const OutputOptionSet& options_;
    bool namesFolded_ = false;
    SubstTable lowerCase_;
    StringC buffer_;
};

}  // namespace OpenSP

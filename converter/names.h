// The letter case in which names are written, and their spelling in XML.
#pragma once

#include <set>

#include "converter/encoding_check.h"
#include "converter/host.h"
#include "converter/opensp.h"
#include "converter/output_options.h"

namespace OpenSP {

// Digits are not name characters here.
bool isNameCharacter(Char character);

// A result is valid until the next call, and no longer than the argument.
class Names {
public:
    Names(const OutputOptionSet& options, EncodingCheck& encoding, Host& host)
        : options_{options}, encoding_{encoding}, host_{host} {}

    void useSyntax(const Syntax& syntax);

    Chars foldedName(const StringC& name) { return xmlName(fold(name)); }
    // For the values of attributes, which need not be names.
    Chars fold(const StringC& text);
    Chars of(const ElementType& element) { return choose(element.name(), element.origName()); }
    Chars of(const AttributeDefinition& attribute) { return choose(attribute.name(), attribute.origName()); }

    // What XML can spell of a name, or of a name token, which may begin with any name character. Each
    // character that cannot stand at its place, or that the output encoding cannot write, becomes "_", and
    // the first use of such a name an error.
    Chars xmlName(Chars name);
    Chars xmlToken(Chars token);

    bool equalUnderFolding(Chars a, Chars b) const;

private:
    Chars choose(const StringC& folded, const StringC& spelled);
    Chars spell(Chars name, bool asToken);

    const OutputOptionSet& options_;
    EncodingCheck& encoding_;
    Host& host_;
    bool namesFolded_ = false;
    SubstTable lowerCase_;
    StringC buffer_;
    CharString spelling_;
    std::set<CharString, std::less<>> reported_;
};

}  // namespace OpenSP

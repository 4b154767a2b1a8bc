// Start tags and their attributes.
#pragma once

#include "converter/entity_references.h"
#include "converter/names.h"

namespace OpenSP {

class StartTagWriter {
public:
    StartTagWriter(XmlText& out, const OutputOptionSet& options, Names& names, EntityReferences& references,
                   Messenger& messenger)
        : out_{out}, options_{options}, names_{names}, references_{references}, messenger_{messenger} {}

    void write(const StartElementEvent& event, bool asEmptyElement);

private:
    void writeText(const Text& text);
    void writeSdata(Chars name, Chars text);
    void writeTokens(const AttributeDefinition& attribute, const StringC& value);
    Chars spellingOf(const AttributeDefinition& attribute, Chars token) const;

    XmlText& out_;
    const OutputOptionSet& options_;
    Names& names_;
    EntityReferences& references_;
    Messenger& messenger_;
};

}  // namespace OpenSP

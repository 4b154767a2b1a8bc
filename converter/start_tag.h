// Start tags and their attributes.
#pragma once

#include "converter/entity_references.h"
#include "converter/names.h"
#include "converter/xml_chars.h"

namespace OpenSP {

// Holds references to the output, the options and the helpers that it shares with its creator, and
// owns none of them, so all must outlive it. The one public call drives the private steps, which
// append to the same output in order.
class StartTagWriter {
public:
    StartTagWriter(XmlText& out, const OutputOptionSet& options, Names& names, CharacterFilter& filter,
                   EntityReferences& references, Messenger& messenger)
        : out_{out},
          options_{options},
          names_{names},
          filter_{filter},
          references_{references},
          messenger_{messenger} {}

    void write(const StartElementEvent& event, bool asEmptyElement);

private:
    void writeText(const Text& text);
    void writeSdata(Chars name, Chars text);
    void writeTokens(const AttributeDefinition& attribute, const StringC& value, const Location& where);
    // The result is a view into the attribute's definition or of `token`, and lasts no longer than
    // these.
    Chars spellingOf(const AttributeDefinition& attribute, Chars token) const;

    XmlText& out_;
    const OutputOptionSet& options_;
    Names& names_;
    CharacterFilter& filter_;
    EntityReferences& references_;
    Messenger& messenger_;
};

}  // namespace OpenSP

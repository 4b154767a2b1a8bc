// Character data written as CDATA sections.
#pragma once

#include <memory>

#include "converter/xml_text.h"

namespace OpenSP {

class CdataSections : private Encoder::Handler {
public:
    CdataSections(XmlText& out, const OutputCodingSystem& encoding);

    // Opens a section when none is open, and breaks it around whatever a section cannot hold.
    void writeCdataSectionChars(Chars chars);

    // Does nothing when no section is open.
    void close();

private:
    bool canEncode(Char character);
    void handleUnencodable(Char, OutputByteStream*) override { encodable_ = false; }

    XmlText& out_;
    std::unique_ptr<Encoder> trialEncoder_;
    bool encodable_ = true;
    bool open_ = false;
    int trailingBrackets_ = 0;
};

}  // namespace OpenSP

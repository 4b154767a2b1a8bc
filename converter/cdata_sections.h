// Character data written as CDATA sections.
#pragma once

#include "converter/encoding_check.h"
#include "converter/xml_text.h"

namespace OpenSP {

class CdataSections {
public:
    CdataSections(XmlText& out, EncodingCheck& encoding) : out_{out}, encoding_{encoding} {}

    // Opens a section when none is open, and breaks it around whatever a section cannot hold.
    void writeCdataSectionChars(Chars chars);

    // Does nothing when no section is open.
    void close();

private:
    XmlText& out_;
    EncodingCheck& encoding_;
    bool open_ = false;
    int trailingBrackets_ = 0;
};

}  // namespace OpenSP

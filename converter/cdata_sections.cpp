// Where CDATA sections begin and end.
#include "converter/cdata_sections.h"

#include <algorithm>

namespace OpenSP {

// Splits character data into CDATA sections around the two things a section cannot hold: a
// character that the encoding lacks, which is written as a reference between sections, and the
// sequence that would end the section early. The open section and the count of trailing brackets
// outlive a call, so text that arrives in pieces is treated as one run until close ends it.
void CdataSections::writeCdataSectionChars(Chars chars) {
    for (const Char character : chars) {
        if (!encoding_.canEncode(character)) {
            // Inside a section a reference would be read as plain text, so the section has to end
            // first.
            close();
            out_.writeCharRef(character);
            continue;
        }
        // For ]]> the two brackets end one section and the > begins the next, even if they came in
        // separate calls.
        if (character == '>' && trailingBrackets_ == 2) close();
        if (!open_) out_ << "<![CDATA[";
        open_ = true;
        // Capped at 2 because only the last two brackets matter: ]]]> must split just as ]]> does.
        trailingBrackets_ = character == ']' ? std::min(trailingBrackets_ + 1, 2) : 0;
        out_ << character;
    }
}

void CdataSections::close() {
    if (open_) out_ << "]]>";
    open_ = false;
    // Brackets in a closed section cannot combine with a > in the next one.
    trailingBrackets_ = 0;
}

}  // namespace OpenSP

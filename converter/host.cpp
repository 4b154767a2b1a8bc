// Messages and name conversion through the application.
#include "converter/host.h"

#include "converter/messages.h"

namespace OpenSP {

// Sets no location itself, so the message takes the one last handed to `setNextLocation`, if it is
// still unused. The three-argument `reportAt` relies on this.
void Host::report(const MessageType1& message, Chars argument) const {
    app_.message(message, StringMessageArg{toStringC(argument)});
}

void Host::reportAt(const Location& location, const MessageType0& message) const {
    app_.setNextLocation(location);
    app_.message(message);
}

void Host::reportAt(const Location& location, const MessageType1& message, Chars argument) const {
    app_.setNextLocation(location);
    report(message, argument);
}

// Callers need no return after this: the exception leaves once the message is out.
void Host::fail(const MessageType1& message, Chars argument) const {
    report(message, argument);
    throw FatalProblem{};
}

void Host::reportWriteError(Chars destination, int error) {
    noteWriteFailure();
    // An empty location keeps the message from being placed at some point of the document.
    app_.setNextLocation({});
    app_.message(XmlOutputHandlerMessages::cannotWrite, StringMessageArg{toStringC(destination)},
                 ErrnoMessageArg{error});
}

void Host::reportErrorAt(const Location& location, const MessageType1& message, Char number) {
    // Makes `failed()` true, which `report` and `reportAt` leave alone.
    failed_ = true;
    app_.setNextLocation(location);
    app_.message(message, NumberMessageArg{number});
}

void Host::reportErrorAt(const Location& location, const MessageType2& message, Chars first, Chars second) {
    failed_ = true;
    app_.setNextLocation(location);
    app_.message(message, StringMessageArg{toStringC(first)}, StringMessageArg{toStringC(second)});
}

CharString Host::decode(const std::string& bytes) const {
    // `c_str()` makes the conversion end at the first zero byte. The result is copied before the
    // temporary string goes.
    return CharString{view(app_.codingSystem()->convertIn(bytes.c_str()))};
}

std::string Host::encode(Chars chars) const {
    // Kept in a variable because `bytes` only points into it. For `a.xml` it holds six bytes, the
    // last a zero, and five are returned.
    const String<char> converted = app_.codingSystem()->convertOut(toStringC(chars));
    const std::string_view bytes{converted.data(), converted.size()};
    // The system would stop at a zero byte, so our checks of a path must too.
    return std::string{bytes.substr(0, bytes.find('\0'))};
}

}  // namespace OpenSP

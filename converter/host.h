// What a conversion needs of the application: its messages, its encodings and its entity manager.
#pragma once

#include "converter/opensp.h"

namespace OpenSP {

// Thrown once the reason has been reported. Unwinding flushes what was written so far.
struct FatalProblem {};

class Host {
public:
    explicit Host(ParserApp& app) : app_{app} {}

    ParserApp& app() const { return app_; }
    ExtendEntityManager& entityManager() const { return *app_.entityManager(); }

    void report(const MessageType1& message, Chars argument) const;
    void reportAt(const Location& location, const MessageType0& message) const;
    void reportAt(const Location& location, const MessageType1& message, Chars argument) const;
    [[noreturn]] void fail(const MessageType1& message, Chars argument) const;

    // Does not throw, since streams also write while they are being destroyed.
    void reportWriteError(Chars destination, int error);
    void noteWriteFailure() { writeFailed_ = failed_ = true; }
    bool writeFailed() const { return writeFailed_; }

    // For errors that the parser does not count. The run goes on, and ends with status 1.
    void reportErrorAt(const Location& location, const MessageType1& message, Char number);
    void reportErrorAt(const Location& location, const MessageType2& message, Chars first, Chars second);
    void noteFailure() { failed_ = true; }
    bool failed() const { return failed_; }

    // Between characters and the bytes of file names and arguments.
    CharString decode(const std::string& bytes) const;
    std::string encode(Chars chars) const;

private:
    ParserApp& app_;
    bool writeFailed_ = false;
    bool failed_ = false;
};

// A location lives in its parser's memory, so the one kept for the next message must go first.
class LocationScope {
public:
    explicit LocationScope(Messenger& messenger) : messenger_{messenger} {}
    LocationScope(const LocationScope&) = delete;
    ~LocationScope() { messenger_.setNextLocation({}); }

private:
    Messenger& messenger_;
};

}  // namespace OpenSP

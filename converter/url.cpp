// Locates the file behind a formal system identifier, and escapes names for use in URLs.
#include "converter/url.h"

#include <memory>

#include "converter/paths.h"

namespace OpenSP {
namespace {

// Finds a URL for a system identifier, and escapes names by rules that differ with their use. An
// identifier is parsed first: one of URL type passes through as it stands, and another is opened,
// so that the file which was really reached gives the name. Every escape goes through one loop,
// which takes its rule as a function.
CharString escapeIf(Chars chars, bool (*needsEscape)(Char)) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    CharString escaped;
    for (const Char character : chars) {
        if (needsEscape(character)) {
            // Two digits reach only to 255, so a rule must not pick a higher character, or the
            // first index would run past the digits. A space, 32, gives 2 and 0, hence `%20`.
            escaped += widen(std::string{'%', digits[character / 16], digits[character % 16]});
        } else {
            escaped += character;
        }
    }
    return escaped;
}

// The range is tested before the cast, which could otherwise narrow a character such as 0x141 to
// the letter A.
bool isAmong(Char character, std::string_view ascii) {
    return character < 128 && ascii.find(static_cast<char>(character)) != std::string_view::npos;
}

bool hasType(const StorageObjectSpec& storage, std::string_view type) {
    return storage.storageManager->type() == type;
}

std::optional<CharString> urlOfFile(const StorageObjectSpec& storage, const StringC& name, const Host& host) {
    if (!hasType(storage, "OSFILE")) return std::nullopt;
    CharString url;
    appendUrlEscapedPath(host.decode(spellingForReaders(host.encode(view(name)))), url);
    return url;
}

std::optional<CharString> urlOfInput(const InputSource& input, const Host& host) {
    const ExternalInfo* info = input.currentLocation().origin()->externalInfo();
    const ParsedSystemId* parts = info ? ExtendEntityManager::externalInfoParsedSystemId(info) : nullptr;
    // Only an input made of a single storage object can be named by one URL. Offset 0 asks for the
    // place of its first character.
    StorageObjectLocation found;
    if (!parts || parts->size() != 1 || !ExtendEntityManager::externalize(info, 0, found)) {
        return std::nullopt;
    }
    return urlOfFile(*found.storageObjectSpec, found.actualStorageId, host);
}

}  // namespace

std::optional<CharString> systemIdToUrl(const StringC& systemId, const Host& host, Messenger& messenger) {
    const CharsetInfo& charset = host.app().systemCharset();
    ParsedSystemId parts;
    if (!host.entityManager().parseSystemId(systemId, charset, false, nullptr, messenger, parts)) {
        return CharString{};
    }
    if (parts.size() != 1) return std::nullopt;
    const StorageObjectSpec& storage = parts[0];
    if (hasType(storage, "URL")) return CharString{view(storage.specId)};

    const std::unique_ptr<InputSource> input{
        host.entityManager().open(systemId, charset, InputSourceOrigin::make(), 0, messenger)};
    if (!input) return CharString{};
    // An empty file also answers with the end at once, so the access error is what tells an
    // unreadable one apart.
    const bool unreadable = input->get(messenger) == InputSource::eE && input->accessError();
    if (!unreadable) return urlOfInput(*input, host);
    // The name of a missing file is of use only if it is not relative to another file.
    return storage.baseId.size() == 0 ? urlOfFile(storage, storage.specId, host) : CharString{};
}

void appendUrlEscapedPath(Chars fileName, CharString& url) {
    static constexpr std::string_view unreserved =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ$-_.+!*'(),";
    // Characters from 128 up stay as they are. The percent sign is not in the list, so `a b%`
    // becomes `a%20b%25`.
    url += escapeIf(fileName, [](Char c) { return c < 128 && c != '/' && !isAmong(c, unreserved); });
}

CharString pathToUrl(std::string_view path) {
    return escapeIf(widen(path),
                    [](Char c) { return c <= ' ' || c > '~' || isAmong(c, "\"#%<>?[\\]^`{|}"); });
}

CharString quotableUrl(Chars url) {
    // A percent sign is left alone, so escapes already in the URL are not escaped twice.
    return escapeIf(url, [](Char c) { return c == '"'; });
}

}  // namespace OpenSP

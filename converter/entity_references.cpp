// Decides which stretch of the output belongs to which entity.
#include "converter/entity_references.h"

#include "converter/messages.h"

namespace OpenSP {
namespace {

// Whether an entity's text, exactly as it was declared, means `xml` to an XML parser as well.
bool readsAs(CharString storedText, Chars xml) {
    if (contains(storedText, "<") || contains(storedText, "&") || contains(storedText, "]]>")) return false;
    std::erase(storedText, static_cast<Char>(recordStart));
    return XmlText{}.writeEscapedChars(storedText).chars() == xml;
}

}  // namespace

void EntityReferences::entityOpened(const Entity& entity, Chars name, const Origin& origin) {
    const InternalEntity* internal = entity.asInternalEntity();
    spans_.push_back({.name = CharString{name},
                      .external = internal == nullptr,
                      .storedText = CharString{internal ? view(internal->string()) : Chars{}},
                      .origin = &origin,
                      .start = out_.size(),
                      .depth = depth_});
    if (!internal) files_.declareExternal(spans_.back().name, entity);
}

void EntityReferences::entityClosed() {
    const auto span = std::ranges::find(spans_.rbegin(), spans_.rend(), false, &Span::closed);
    if (span == spans_.rend()) return;
    span->closed = true;
    // XML allows no reference outside the document element.
    if (span->depth == 0 || (!span->external && span->depth != depth_)) span->broken = true;
    settle();
}

void EntityReferences::startTagWritten() {
    ++depth_;
    dataWritten();
}

void EntityReferences::endTagWritten() {
    --depth_;
    for (Span& span : spans_) {
        if (depth_ >= span.depth) continue;
        // The element began before the entity. If it also ends before it, the entity starts here.
        if (span.hasContent) span.broken = true;
        span.start = out_.size();
        span.depth = depth_;
    }
    settle();
}

void EntityReferences::dataWritten() {
    for (Span& span : spans_) {
        span.hasContent = true;
        if (span.closed) span.broken = true;
    }
    settle();
}

void EntityReferences::recordEndWritten(const Origin* origin) {
    const auto precedes = [&](const Span& span) {
        return span.origin != origin && span.start + 1 == out_.size();
    };
    for (auto span = spans_.rbegin(); span != spans_.rend() && precedes(*span); ++span) ++span->start;
}

void EntityReferences::writeReference(Chars name, Chars xml, InternalForm form) {
    if (files_.declareInternal(name, xml, form)) {
        out_.writeEntityRef(name);
    } else {
        out_ << xml;
    }
}

void EntityReferences::cutShort() {
    for (; pending(); spans_.pop_back()) {
        const Span& span = spans_.back();
        if (span.external && !span.broken && store(span)) replaceByReference(span);
    }
}

void EntityReferences::settle() {
    for (size_t i = spans_.size(); i-- > 0;) {
        if (!spans_[i].closed || (!spans_[i].broken && spans_[i].depth != depth_)) continue;
        const auto span = spans_.begin() + static_cast<ptrdiff_t>(i);
        const bool wasWhole = !span->broken;
        finish(*span);
        const auto later = spans_.erase(span);
        // Entities that were opened while this one waited have no text of their own yet.
        if (wasWhole) std::for_each(later, spans_.end(), [this](Span& next) { next.start = out_.size(); });
    }
}

void EntityReferences::finish(const Span& span) {
    if (!span.broken && store(span)) {
        replaceByReference(span);
    } else if (span.external) {
        host_.reportAt({}, XmlOutputHandlerMessages::entityExpanded, span.name);
    }
}

bool EntityReferences::store(const Span& span) {
    const Chars xml = out_.chars().substr(span.start);
    if (span.external) return files_.storeExternal(span.name, xml);
    if (readsAs(span.storedText, xml)) {
        return files_.declareInternal(span.name, span.storedText, InternalForm::text);
    }
    // Without any output the text went elsewhere, such as into an attribute value.
    return !xml.empty() && files_.declareInternal(span.name, xml, InternalForm::text);
}

void EntityReferences::replaceByReference(const Span& span) {
    out_.truncate(span.start);
    out_.writeEntityRef(span.name);
}

}  // namespace OpenSP

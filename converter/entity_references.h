// Replaces the converted text of entities by references to them.
#pragma once

#include <vector>

#include "converter/entity_files.h"
#include "converter/xml_text.h"

namespace OpenSP {

// An XML entity must hold whole elements. An SGML entity need not, and the parser reports an omitted end
// tag or a line end only when it sees what follows, possibly in another entity. So everything is first
// written in place. When an entity has ended, its text is cut out if XML allows a reference there.
class EntityReferences {
public:
    EntityReferences(XmlText& out, EntityFiles& files, const Host& host)
        : out_{out}, files_{files}, host_{host} {}

    // `name` is the entity's name as XML spells it.
    void entityOpened(const Entity& entity, Chars name, const Origin& origin);
    void entityClosed();

    // Each follows the writing of what it names.
    void startTagWritten();
    void endTagWritten();
    void dataWritten();
    void recordEndWritten(const Origin* origin);

    // Writes a reference to a data entity whose converted text is `xml`, or failing that the text.
    void writeReference(Chars name, Chars xml, InternalForm form);

    // For a conversion that ends with entities still open: each that can be is replaced by its reference.
    void cutShort();

    // While true, what has been written may still be taken back.
    bool pending() const { return !spans_.empty(); }
    bool inInternalEntity() const { return pending() && !spans_.back().external; }

private:
    // The output from `start` on, while it belongs to one entity.
    struct Span {
        CharString name;
        bool external;
        CharString storedText;
        const Origin* origin;
        size_t start;
        size_t depth;
        bool hasContent = false;
        bool closed = false;  // An external entity then still waits for its omitted end tags.
        bool broken = false;
    };

    void settle();
    void finish(const Span& span);
    bool store(const Span& span);
    void replaceByReference(const Span& span);

    XmlText& out_;
    EntityFiles& files_;
    const Host& host_;
    std::vector<Span> spans_;  // Outermost first.
    size_t depth_ = 0;
};

}  // namespace OpenSP

#include "platform/classlib/message_table.h"

const MessageEntry* MessageTable::Find(MessageEntry::Kind kind, UINT key) const {
    for (const MessageTable* t = this; t; t = t->base_)
        for (const MessageEntry& e : t->entries_)
            if (e.kind == kind && e.key == key)
                return &e;
    return nullptr;
}

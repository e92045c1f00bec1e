// How embedded resources reach the kernel: the build step (tools/embed_resources.cpp) writes a
// source file with one table per manifest and registers it before main runs. Each entry names
// its type and name either as a text or, when the text pointer is null, as a 16-bit id.
#pragma once

#include <cstddef>

#include "platform/windef.h"

struct EmbeddedResource {
    const char* typeName; // null: standard or numbered type `typeId`
    WORD typeId;
    const char* name; // null: integer id `nameId`
    WORD nameId;
    const unsigned char* data;
    std::size_t size;
};

// Adds a table to the module called `module` ("" or null: the program's own module). The table
// must stay alive for the whole run (the generated tables are static). Answers true so that the
// generated file can register from a static initialiser.
bool RegisterEmbeddedResources(const char* module, const EmbeddedResource* table,
                               std::size_t count);

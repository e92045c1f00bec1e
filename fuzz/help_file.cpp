// The compiled help file as the viewer reads it: damaged bytes are refused with a reason, never
// read out of bounds; a file that is read finds its topics, and every topic number in it (the
// index, links, keywords) names a topic it has.
//
// Almost every changed byte breaks the file's checksum, so the raw input alone would stop at the
// header. Each input is therefore parsed twice: as it is (the header's checks), and sealed, with
// the magic, the version, the payload size and the checksum made right, so that the topics,
// blocks, runs and keywords behind the checksum are reached from every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/help/help_file.h"

namespace {

constexpr std::size_t kHeaderSize = 24;

void PutWord(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// The header's checks made to pass; the counts and the index stay as the input has them.
std::string Sealed(std::string bytes) {
    if (bytes.size() < kHeaderSize)
        bytes.resize(kHeaderSize, '\0');
    std::memcpy(bytes.data(), kHelpMagic, sizeof kHelpMagic);
    PutWord(bytes, 8, kHelpVersion, 2);
    const std::size_t payload = bytes.size() - kHeaderSize;
    PutWord(bytes, 16, std::uint32_t(payload), 4);
    PutWord(bytes, 20, HelpFileCrc32(bytes.data() + kHeaderSize, payload), 4);
    return bytes;
}

void Check(const std::string& bytes) {
    std::string error;
    const auto file = ParseHelpFile(bytes, &error);
    if (!file) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return;
    }
    const int topics = int(file->topics.size());
    if (topics == 0 || file->index < 0 || file->index >= topics)
        std::abort();
    for (const HelpTopic& topic : file->topics)
        for (const HelpBlock& block : topic.blocks)
            for (const HelpRun& run : block.runs)
                if (run.kind == HelpRun::Link ? run.target < 0 || run.target >= topics
                                              : run.target != -1)
                    std::abort();
    for (const HelpKeyword& keyword : file->keywords)
        if (keyword.topic < 0 || keyword.topic >= topics)
            std::abort();
    if (file->Find(file->topics[std::size_t(file->index)].id) < 0)
        std::abort();
    (void)file->FindContext(1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Check(input);
    Check(Sealed(input));
    return 0;
}

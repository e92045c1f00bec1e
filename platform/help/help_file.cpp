// Reading a compiled help file. Every count, length and topic number is checked against what the
// file holds, so that a damaged or foreign file is refused with a reason and never read past
// its end.
#include "platform/help/help_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "platform/kernel/message_path.h"
#include "platform/kernel/regular_file.h"

namespace {

constexpr std::size_t kHeaderSize = 24;
// Larger than any help file we make by far; a bigger file is not one of ours.
constexpr std::size_t kMaxFileSize = 16u << 20;

class Reader {
  public:
    Reader(const std::string& bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    bool Word(unsigned* v) {
        if (bytes_.size() - at_ < 2)
            return false;
        *v = unsigned(static_cast<unsigned char>(bytes_[at_])) |
             (unsigned(static_cast<unsigned char>(bytes_[at_ + 1])) << 8);
        at_ += 2;
        return true;
    }
    bool Long(std::uint32_t* v) {
        unsigned lo = 0, hi = 0;
        if (!Word(&lo) || !Word(&hi))
            return false;
        *v = std::uint32_t(lo) | (std::uint32_t(hi) << 16);
        return true;
    }
    bool Byte(char* v) {
        if (at_ >= bytes_.size())
            return false;
        *v = bytes_[at_++];
        return true;
    }
    bool String(std::string* s) {
        unsigned n = 0;
        if (!Word(&n) || bytes_.size() - at_ < n)
            return false;
        s->assign(bytes_, at_, n);
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    const std::string& bytes_;
    std::size_t at_;
};

} // namespace

std::uint32_t HelpFileCrc32(const char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

int HelpFile::Find(const std::string& id) const {
    for (std::size_t i = 0; i < topics.size(); ++i)
        if (topics[i].id == id)
            return int(i);
    return -1;
}

int HelpFile::FindContext(unsigned context) const {
    if (context == 0)
        return -1;
    for (std::size_t i = 0; i < topics.size(); ++i)
        if (topics[i].context == context)
            return int(i);
    return -1;
}

std::optional<HelpFile> ParseHelpFile(const std::string& bytes, std::string* error) {
    if (bytes.size() < sizeof kHelpMagic ||
        std::memcmp(bytes.data(), kHelpMagic, sizeof kHelpMagic) != 0) {
        *error = "it is no help file";
        return std::nullopt;
    }
    if (bytes.size() < kHeaderSize) {
        *error = "it is cut short";
        return std::nullopt;
    }
    Reader header(bytes, sizeof kHelpMagic);
    unsigned version = 0, topicCount = 0, keywordCount = 0, index = 0;
    std::uint32_t payloadSize = 0, crc = 0;
    header.Word(&version);
    header.Word(&topicCount);
    header.Word(&keywordCount);
    header.Word(&index);
    header.Long(&payloadSize);
    header.Long(&crc);
    if (version != kHelpVersion) {
        *error = "it has layout version " + std::to_string(version) + ", and this viewer reads " +
                 std::to_string(kHelpVersion);
        return std::nullopt;
    }
    if (bytes.size() - kHeaderSize < payloadSize) {
        *error = "it is cut short";
        return std::nullopt;
    }
    if (bytes.size() - kHeaderSize > payloadSize) {
        *error = "it has bytes after its end";
        return std::nullopt;
    }
    if (HelpFileCrc32(bytes.data() + kHeaderSize, payloadSize) != crc) {
        *error = "its contents are damaged (the checksum does not match)";
        return std::nullopt;
    }
    // The checksum matched; what follows only fails for a file that a faulty compiler made.
    const char* bad = "its contents do not make sense";
    if (topicCount == 0 || index >= topicCount) {
        *error = bad;
        return std::nullopt;
    }
    HelpFile file;
    file.index = int(index);
    Reader r(bytes, kHeaderSize);
    file.topics.resize(topicCount);
    for (HelpTopic& topic : file.topics) {
        unsigned blocks = 0;
        if (!r.String(&topic.id) || !r.String(&topic.title) || !r.Word(&topic.context) ||
            !r.Word(&blocks)) {
            *error = bad;
            return std::nullopt;
        }
        topic.blocks.resize(blocks);
        for (HelpBlock& block : topic.blocks) {
            char kind = 0;
            unsigned runs = 0;
            if (!r.Byte(&kind) || !r.Word(&runs) ||
                (kind != HelpBlock::Paragraph && kind != HelpBlock::Bullet &&
                 kind != HelpBlock::Heading)) {
                *error = bad;
                return std::nullopt;
            }
            block.kind = HelpBlock::Kind(kind);
            block.runs.resize(runs);
            for (HelpRun& run : block.runs) {
                char runKind = 0;
                unsigned target = 0;
                if (!r.Byte(&runKind) || !r.Word(&target) || !r.String(&run.text) ||
                    (runKind != HelpRun::Plain && runKind != HelpRun::Strong &&
                     runKind != HelpRun::Link && runKind != HelpRun::Code) ||
                    (runKind == HelpRun::Link && target >= topicCount)) {
                    *error = bad;
                    return std::nullopt;
                }
                run.kind = HelpRun::Kind(runKind);
                run.target = run.kind == HelpRun::Link ? int(target) : -1;
            }
        }
    }
    file.keywords.resize(keywordCount);
    for (HelpKeyword& keyword : file.keywords) {
        unsigned topic = 0;
        if (!r.String(&keyword.word) || !r.Word(&topic) || topic >= topicCount) {
            *error = bad;
            return std::nullopt;
        }
        keyword.topic = int(topic);
    }
    if (!r.AtEnd()) {
        *error = bad;
        return std::nullopt;
    }
    return file;
}

std::optional<HelpFile> LoadHelpFile(const std::string& path, std::string* error) {
    // A folder or a named pipe is refused at once: reading one would fail or never end.
    std::string why;
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(path, &why, &size);
    if (fd < 0) {
        *error = "The help file " + PathInMessage(path) + " cannot be opened: " + why + ".";
        return std::nullopt;
    }
    if (size > kMaxFileSize) {
        close(fd);
        *error = "The file " + PathInMessage(path) +
                 " is no help file of this program: it is far too large.";
        return std::nullopt;
    }
    std::string bytes;
    const bool read = ReadFileBytes(fd, size, &bytes);
    const int readError = errno;
    close(fd);
    if (!read) {
        *error = "The help file " + PathInMessage(path) +
                 " cannot be read: " + std::strerror(readError) + ".";
        return std::nullopt;
    }
    std::optional<HelpFile> file = ParseHelpFile(bytes, &why);
    if (!file)
        *error = "The help file " + PathInMessage(path) + " cannot be shown: " + why +
                 ". Installing the program again puts a good copy in place.";
    return file;
}

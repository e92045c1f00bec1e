#include "cli/table.h"

#include <cstdarg>

namespace {

// The characters of UTF-8 text: every byte that does not continue a character.
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (const unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

std::string Padded(const std::string& text, const TableColumn& column) {
    const std::size_t length = Characters(text);
    if (column.Width <= 0 || length >= std::size_t(column.Width))
        return text;
    const std::string blanks(std::size_t(column.Width) - length, ' ');
    return column.Right ? blanks + text : text + blanks;
}

} // namespace

std::string Table::Tsv() const {
    std::string out;
    auto line = [&](auto cellOf) {
        bool first = true;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].Name.empty())
                continue;
            out += first ? "" : "\t";
            out += cellOf(i);
            first = false;
        }
        out += '\n';
    };
    line([&](std::size_t i) { return columns_[i].Name; });
    for (const std::vector<TableCell>& row : rows_)
        line([&](std::size_t i) { return i < row.size() ? row[i].Tsv : std::string(); });
    return out;
}

std::string Table::TextLine(const std::vector<std::string>& cells) const {
    std::size_t end = 0; // one past the last cell written
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].InText && !cells[i].empty())
            end = i + 1;
    std::string line;
    for (std::size_t i = 0; i < end; ++i)
        if (columns_[i].InText)
            line += columns_[i].Before + Padded(cells[i], columns_[i]);
    return line + '\n';
}

std::string Table::Text() const {
    std::string out;
    for (const std::string& line : TextBefore)
        out += line + '\n';
    bool headings = false;
    std::vector<std::string> cells(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        cells[i] = columns_[i].Heading;
        headings = headings || (columns_[i].InText && !cells[i].empty());
    }
    if (headings)
        out += TextLine(cells);
    bool anyInText = false;
    for (const TableColumn& column : columns_)
        anyInText = anyInText || column.InText;
    for (const std::vector<TableCell>& row : rows_) {
        if (!anyInText)
            break;
        for (std::size_t i = 0; i < columns_.size(); ++i)
            cells[i] = i < row.size() ? row[i].Text.value_or(row[i].Tsv) : std::string();
        out += TextLine(cells);
    }
    for (const std::string& line : TextAfter)
        out += line + '\n';
    return out;
}

void Table::Write(bool tsv, std::FILE* out) const {
    const std::string text = tsv ? Tsv() : Text();
    std::fwrite(text.data(), 1, text.size(), out);
}

std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? std::size_t(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

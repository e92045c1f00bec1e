// The one writer of noxsky's tables: a command gives its columns and rows once, and the table is
// written either as text for a person or, with --tsv, as tab-separated values under a header
// line of the column names.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct TableColumn {
    TableColumn(std::string name = {}, std::string heading = {}, int width = 0)
        : Name(std::move(name)), Heading(std::move(heading)), Width(width) {}
    // The column is in the TSV only.
    TableColumn& TsvOnly() {
        InText = false;
        return *this;
    }
    // The text pads the cell on the left.
    TableColumn& AlignRight() {
        Right = true;
        return *this;
    }
    // What stands before the cell in the text.
    TableColumn& After(std::string before) {
        Before = std::move(before);
        return *this;
    }

    // The column's name in the TSV header; a column without one is not in the TSV.
    std::string Name;
    // Whether the text shows the column.
    bool InText = true;
    // The column's heading in the text; the text has a heading line when any column has one.
    std::string Heading;
    // In the text, the cell (and the heading) is padded with blanks to at least this many
    // characters (counted as UTF-8 characters), on the left when `Right`.
    int Width = 0;
    bool Right = false;
    // What stands before the cell in the text; the first column's is the line's indent.
    std::string Before = "  ";
};

struct TableCell {
    TableCell(std::string tsv) : Tsv(std::move(tsv)) {} // NOLINT: a cell is written as its text
    TableCell(const char* tsv) : Tsv(tsv) {}            // NOLINT
    TableCell(std::string tsv, std::string text) : Tsv(std::move(tsv)), Text(std::move(text)) {}
    std::string Tsv;
    // The cell in the text; unset, the same as in the TSV.
    std::optional<std::string> Text;
};

class Table {
  public:
    explicit Table(std::vector<TableColumn> columns) : columns_(std::move(columns)) {}

    // A row: one cell for each column, in the order of the columns.
    void AddRow(std::vector<TableCell> row) { rows_.push_back(std::move(row)); }

    // Lines that only the text has, before and after the rows.
    std::vector<std::string> TextBefore;
    std::vector<std::string> TextAfter;

    // The header line and the rows, each cell as it is, joined by tabs.
    std::string Tsv() const;
    // The lines before, the heading line, the rows and the lines after. A row's line ends after
    // its last cell that is not empty; the empty ones after it are left out with what stands
    // before them.
    std::string Text() const;
    // Writes Tsv() or Text() to `out`.
    void Write(bool tsv, std::FILE* out = stdout) const;

  private:
    std::string TextLine(const std::vector<std::string>& cells) const;

    std::vector<TableColumn> columns_;
    std::vector<std::vector<TableCell>> rows_;
};

// printf into a string, for a cell.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

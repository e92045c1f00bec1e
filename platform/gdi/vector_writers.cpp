// SVG and PDF of a paint as vectors. Both draw in its pixel grid (one unit a pixel,
// y downward in SVG, upward from the bottom in PDF): the background, then every item in order,
// pixel runs as filled rectangles, lines through the centres of their pixels, and texts at their
// reference points (searchable and editable text, not outlines).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/recording.h"

namespace {

int Red(COLORREF c) {
    return int(c & 0xFF);
}
int Green(COLORREF c) {
    return int((c >> 8) & 0xFF);
}
int Blue(COLORREF c) {
    return int((c >> 16) & 0xFF);
}

// Numbers as printf's "%g" writes them (six significant digits), through std::to_chars: the
// writers' coordinates are whole or half pixels, which take the short ways.
void AppendInt(std::string& out, long long value) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void AppendG(std::string& out, double value, int precision = 6) {
    if (precision == 6 && std::fabs(value) < 1e5 && !(value == 0 && std::signbit(value))) {
        const double whole = std::trunc(value);
        if (value == whole) {
            AppendInt(out, static_cast<long long>(whole));
            return;
        }
        if (std::fabs(value - whole) == 0.5) {
            if (value < 0)
                out += '-';
            AppendInt(out, static_cast<long long>(std::fabs(whole)));
            out += ".5";
            return;
        }
    }
    char buf[40];
#ifdef __EMSCRIPTEN__
    // The page's C++ library has no to_chars of a double with a precision; its printf writes
    // the same digits, and the page never changes the C locale.
    out.append(buf, std::size_t(std::snprintf(buf, sizeof buf, "%.*g", precision, value)));
#else
    out.append(
        buf,
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision).ptr);
#endif
}

// Appends the pieces in turn: text as it is, numbers as "%g" writes them.
struct Appender {
    std::string& out;
    Appender& operator<<(std::string_view text) {
        out += text;
        return *this;
    }
    Appender& operator<<(char c) {
        out += c;
        return *this;
    }
    Appender& operator<<(double value) {
        AppendG(out, value);
        return *this;
    }
    Appender& operator<<(int value) {
        AppendInt(out, value);
        return *this;
    }
};

std::string Hex(COLORREF c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#000000";
    const int parts[] = {Red(c), Green(c), Blue(c)};
    for (int i = 0; i < 3; ++i) {
        out[std::size_t(1 + 2 * i)] = kDigits[parts[i] >> 4];
        out[std::size_t(2 + 2 * i)] = kDigits[parts[i] & 15];
    }
    return out;
}

std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string VectorPictureToSvg(const VectorPicture& r) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    Appender out{svg};
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << r.Width << "\" height=\""
        << r.Height << "\" viewBox=\"0 0 " << r.Width << ' ' << r.Height
        << "\" shape-rendering=\"crispEdges\">\n";
    out << "<rect width=\"" << r.Width << "\" height=\"" << r.Height << "\" fill=\""
        << Hex(r.Background) << "\"/>\n";
    std::map<COLORREF, std::string> paths;
    auto run = [](Appender& to, const VectorPicture::Run& run) {
        to << 'M' << run.X << ' ' << run.Y << 'h' << run.Length << "v1h-" << run.Length << 'z';
    };
    // Calls of one colour in a row (a star's dot, pixel by pixel) share one path, and a run that
    // continues the one before it along its row lengthens it.
    bool open = false, pending = false;
    COLORREF openColour = 0;
    VectorPicture::Run last;
    auto flush = [&] {
        if (pending)
            run(out, last);
        pending = false;
    };
    auto close = [&] {
        flush();
        if (open)
            out << "\"/>\n";
        open = false;
    };
    for (const VectorPicture::Item& item : r.Items) {
        if (const auto* pixels = std::get_if<VectorPicture::Pixels>(&item)) {
            // One path a colour for the runs of one call, in the order of the colours' values.
            const auto& runs = pixels->Runs;
            if (runs.empty())
                continue;
            const COLORREF first = runs[0].Color;
            if (std::all_of(runs.begin(), runs.end(),
                            [&](const VectorPicture::Run& r) { return r.Color == first; })) {
                if (!open || openColour != first) {
                    close();
                    out << "<path fill=\"" << Hex(first) << "\" d=\"";
                    open = true;
                    openColour = first;
                }
                for (const VectorPicture::Run& each : runs) {
                    if (pending && last.Y == each.Y && last.X + last.Length == each.X) {
                        last.Length += each.Length;
                        continue;
                    }
                    flush();
                    last = each;
                    pending = true;
                }
                continue;
            }
            close();
            paths.clear();
            for (const VectorPicture::Run& each : runs) {
                Appender path{paths[each.Color]};
                run(path, each);
            }
            for (const auto& [color, d] : paths)
                out << "<path fill=\"" << Hex(color) << "\" d=\"" << d << "\"/>\n";
            continue;
        }
        close();
        if (const auto* line = std::get_if<VectorPicture::Line>(&item)) {
            out << "<path d=\"M" << line->X0 + 0.5 << ' ' << line->Y0 + 0.5 << 'L' << line->X1 + 0.5
                << ' ' << line->Y1 + 0.5 << "\" fill=\"none\" stroke=\"" << Hex(line->Color)
                << "\" stroke-width=\"" << line->Width << '"'
                << (line->Dashed ? " stroke-dasharray=\"3 3\"" : "") << "/>\n";
        } else if (const auto* text = std::get_if<VectorPicture::Text>(&item)) {
            const char* generic = text->Symbol                                      ? "serif"
                                  : text->Family.find("Roman") != std::string::npos ? "serif"
                                                                                    : "sans-serif";
            out << "<text x=\"" << text->Left << "\" y=\"" << text->Baseline << "\" font-size=\""
                << text->PixelSize << "px\" textLength=\"" << text->Advance
                << "\" lengthAdjust=\"spacingAndGlyphs\" font-family=\"'"
                << XmlEscaped(text->Family) << "', " << generic << "\" fill=\"" << Hex(text->Color)
                << '"' << (text->Bold ? " font-weight=\"bold\"" : "")
                << (text->Italic ? " font-style=\"italic\"" : "") << " xml:space=\"preserve\">"
                << XmlEscaped(text->Utf8) << "</text>\n";
        }
    }
    close();
    svg += "</svg>\n";
    return svg;
}

namespace {

// The standard fonts every PDF reader has, by the recorded text's face.
int PdfFont(const VectorPicture::Text& t) {
    if (t.Symbol)
        return 5;
    const bool roman = t.Family.find("Roman") != std::string::npos;
    return (roman ? 6 : 1) + (t.Bold ? 1 : 0) + (t.Italic ? 2 : 0);
}
constexpr const char* kPdfFonts[] = {
    "",       "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Symbol", "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic"};
constexpr int kPdfFontCount = 9;

std::string PdfString(const std::string& bytes) {
    std::string out = "(";
    for (unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + ")";
}

// "R G B op\n" with the parts as "%.4g" writes them.
std::string PdfColor(COLORREF c, const char* op) {
    std::string out;
    for (const int part : {Red(c), Green(c), Blue(c)}) {
        AppendG(out, part / 255.0, 4);
        out += ' ';
    }
    return out + op + "\n";
}

} // namespace

std::string VectorPictureToPdf(const VectorPicture& r) {
    const int h = r.Height;
    std::string content = PdfColor(r.Background, "rg");
    Appender out{content};
    out << "0 0 " << r.Width << ' ' << r.Height << " re f\n";
    // The colour operators, made once a colour.
    std::map<std::pair<COLORREF, char>, std::string> colors;
    auto color = [&](COLORREF c, const char* op) -> const std::string& {
        std::string& made = colors[{c, op[0]}];
        if (made.empty())
            made = PdfColor(c, op);
        return made;
    };
    // The graphics state carries over from one item to the next: a colour, width or dash is set
    // only when it changes, and a run that continues the one before it along its row (a star's
    // dot, pixel by pixel) lengthens it.
    std::optional<COLORREF> fill = r.Background, stroke;
    std::optional<std::pair<int, bool>> pen; // width, dashed
    std::optional<VectorPicture::Run> pending;
    auto flush = [&] {
        if (pending)
            out << pending->X << ' ' << h - pending->Y - 1 << ' ' << pending->Length << " 1 re f\n";
        pending.reset();
    };
    for (const VectorPicture::Item& item : r.Items) {
        if (const auto* pixels = std::get_if<VectorPicture::Pixels>(&item)) {
            for (const VectorPicture::Run& run : pixels->Runs) {
                if (pending && fill == run.Color && pending->Y == run.Y &&
                    pending->X + pending->Length == run.X) {
                    pending->Length += run.Length;
                    continue;
                }
                flush();
                if (fill != run.Color) {
                    out << color(run.Color, "rg");
                    fill = run.Color;
                }
                pending = run;
            }
            continue;
        }
        flush();
        if (const auto* line = std::get_if<VectorPicture::Line>(&item)) {
            if (stroke != line->Color) {
                out << color(line->Color, "RG");
                stroke = line->Color;
            }
            if (pen != std::pair{line->Width, line->Dashed}) {
                out << line->Width << " w " << (line->Dashed ? "[3 3] 0 d " : "[] 0 d ");
                pen = std::pair{line->Width, line->Dashed};
            }
            out << line->X0 + 0.5 << ' ' << h - line->Y0 - 0.5 << " m " << line->X1 + 0.5 << ' '
                << h - line->Y1 - 0.5 << " l S\n";
        } else if (const auto* text = std::get_if<VectorPicture::Text>(&item)) {
            out << "BT ";
            if (fill != text->Color) {
                out << color(text->Color, "rg");
                fill = text->Color;
            }
            out << "/F" << PdfFont(*text) << ' ' << text->PixelSize << " Tf " << text->Left << ' '
                << h - text->Baseline << " Td " << PdfString(text->Bytes) << " Tj ET\n";
        }
    }
    flush();

    // Objects: 1 catalogue, 2 page tree, 3 page, 4 content, 5.. fonts.
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string page;
    Appender{page} << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " << r.Width << ' ' << r.Height
                   << "] /Contents 4 0 R /Resources << /Font << ";
    for (int f = 1; f <= kPdfFontCount; ++f)
        Appender{page} << "/F" << f << ' ' << 4 + f << " 0 R ";
    page += ">> >> >>";
    objects.push_back(std::move(page));
    std::string stream = "<< /Length ";
    AppendInt(stream, static_cast<long long>(content.size()));
    stream += " >>\nstream\n";
    stream += content;
    stream += "endstream";
    objects.push_back(std::move(stream));
    for (int f = 1; f <= kPdfFontCount; ++f)
        objects.push_back(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + kPdfFonts[f] +
                          (f == 5 ? "" : " /Encoding /WinAnsiEncoding") + " >>");

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    Appender file{pdf};
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        file << int(i + 1) << " 0 obj\n" << objects[i] << "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    file << "xref\n0 " << int(objects.size() + 1) << "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", offset);
        pdf += buf;
    }
    file << "trailer\n<< /Size " << int(objects.size() + 1) << " /Root 1 0 R >>\nstartxref\n";
    AppendInt(pdf, static_cast<long long>(xref));
    pdf += "\n%%EOF\n";
    return pdf;
}

std::string DisplayListToSvg(const DisplayList& list) {
    return VectorPictureToSvg(DisplayListVectors(list));
}

std::string DisplayListToPdf(const DisplayList& list) {
    return VectorPictureToPdf(DisplayListVectors(list));
}

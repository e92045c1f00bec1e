// SVG and PDF of a recorded paint. Both draw in the recording's pixel grid (one unit a pixel,
// y downward in SVG, upward from the bottom in PDF): the background, then every item in order,
// pixel runs as filled rectangles, lines through the centres of their pixels, and texts at their
// reference points (searchable and editable text, not outlines).
#include <cstdio>
#include <map>
#include <optional>
#include <string>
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

std::string Hex(COLORREF c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", Red(c), Green(c), Blue(c));
    return buf;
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

std::string Format(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

} // namespace

std::string RecordingToSvg(const Recording& r) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += Format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
                  "viewBox=\"0 0 %g %g\" shape-rendering=\"crispEdges\">\n",
                  r.Width, r.Height, r.Width, r.Height);
    svg += Format("<rect width=\"%g\" height=\"%g\" ", r.Width, r.Height) + "fill=\"" +
           Hex(r.Background) + "\"/>\n";
    for (const Recording::Item& item : r.Items) {
        if (const auto* pixels = std::get_if<Recording::Pixels>(&item)) {
            // One path a colour for the runs of one call.
            std::map<COLORREF, std::string> paths;
            for (const Recording::Run& run : pixels->Runs)
                paths[run.Color] +=
                    Format("M%g %gh%gv1h-%gz", run.X, run.Y, run.Length, run.Length);
            for (const auto& [color, d] : paths)
                svg += "<path fill=\"" + Hex(color) + "\" d=\"" + d + "\"/>\n";
        } else if (const auto* line = std::get_if<Recording::Line>(&item)) {
            svg += Format("<path d=\"M%g %gL%g %g\" ", line->X0 + 0.5, line->Y0 + 0.5,
                          line->X1 + 0.5, line->Y1 + 0.5) +
                   "fill=\"none\" stroke=\"" + Hex(line->Color) +
                   Format("\" stroke-width=\"%g\"", line->Width) +
                   (line->Dashed ? " stroke-dasharray=\"3 3\"" : "") + "/>\n";
        } else if (const auto* text = std::get_if<Recording::Text>(&item)) {
            const char* generic = text->Symbol                                      ? "serif"
                                  : text->Family.find("Roman") != std::string::npos ? "serif"
                                                                                    : "sans-serif";
            svg += Format("<text x=\"%g\" y=\"%g\" font-size=\"%gpx\" textLength=\"%g\" ",
                          text->Left, text->Baseline, text->PixelSize, text->Advance) +
                   "lengthAdjust=\"spacingAndGlyphs\" font-family=\"'" + XmlEscaped(text->Family) +
                   "', " + generic + "\" fill=\"" + Hex(text->Color) + "\"" +
                   (text->Bold ? " font-weight=\"bold\"" : "") +
                   (text->Italic ? " font-style=\"italic\"" : "") + " xml:space=\"preserve\">" +
                   XmlEscaped(text->Utf8) + "</text>\n";
        }
    }
    svg += "</svg>\n";
    return svg;
}

namespace {

// The standard fonts every PDF reader has, by the recorded text's face.
int PdfFont(const Recording::Text& t) {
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

std::string PdfColor(COLORREF c, const char* op) {
    return Format("%.4g %.4g %.4g ", Red(c) / 255.0, Green(c) / 255.0, Blue(c) / 255.0) + op + "\n";
}

} // namespace

std::string RecordingToPdf(const Recording& r) {
    const double h = r.Height;
    std::string content =
        PdfColor(r.Background, "rg") + Format("0 0 %g %g re f\n", r.Width, r.Height);
    for (const Recording::Item& item : r.Items) {
        if (const auto* pixels = std::get_if<Recording::Pixels>(&item)) {
            std::optional<COLORREF> current;
            for (const Recording::Run& run : pixels->Runs) {
                if (current != run.Color) {
                    content += PdfColor(run.Color, "rg");
                    current = run.Color;
                }
                content += Format("%g %g %g 1 re f\n", run.X, h - run.Y - 1, run.Length);
            }
        } else if (const auto* line = std::get_if<Recording::Line>(&item)) {
            content += PdfColor(line->Color, "RG") + Format("%g w ", line->Width) +
                       (line->Dashed ? "[3 3] 0 d " : "[] 0 d ") +
                       Format("%g %g m %g %g l S\n", line->X0 + 0.5, h - line->Y0 - 0.5,
                              line->X1 + 0.5, h - line->Y1 - 0.5);
        } else if (const auto* text = std::get_if<Recording::Text>(&item)) {
            content += "BT " + PdfColor(text->Color, "rg") +
                       Format("/F%g %g Tf %g %g Td ", PdfFont(*text), text->PixelSize, text->Left,
                              h - text->Baseline) +
                       PdfString(text->Bytes) + " Tj ET\n";
        }
    }

    // Objects: 1 catalogue, 2 page tree, 3 page, 4 content, 5.. fonts.
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string fonts;
    for (int f = 1; f <= kPdfFontCount; ++f)
        fonts += Format("/F%g %g 0 R ", f, 4 + f);
    objects.push_back(
        Format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %g %g] ", r.Width, r.Height) +
        "/Contents 4 0 R /Resources << /Font << " + fonts + ">> >> >>");
    objects.push_back(Format("<< /Length %g >>\nstream\n", double(content.size())) + content +
                      "endstream");
    for (int f = 1; f <= kPdfFontCount; ++f)
        objects.push_back(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + kPdfFonts[f] +
                          (f == 5 ? "" : " /Encoding /WinAnsiEncoding") + " >>");

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += Format("%g 0 obj\n", double(i + 1)) + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += Format("xref\n0 %g\n0000000000 65535 f \n", double(objects.size() + 1));
    for (std::size_t offset : offsets) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", offset);
        pdf += buf;
    }
    pdf += Format("trailer\n<< /Size %g /Root 1 0 R >>\nstartxref\n", double(objects.size() + 1)) +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

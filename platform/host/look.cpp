// The look of the widget Qt still draws for us (the edit field): Qt's
// classic "Windows" style on the sixteen colours of a VGA screen, with text drawn without
// antialiasing in the faces the drawing layer uses, so that they sit beside the custom controls
// and the map without a colour or a grey edge of another age.
#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <map>

#include "platform/gdi/gdi.h"
#include "platform/host/host_internal.h"

namespace host {
namespace {

// The sixteen colours of the VGA palette that the widgets are drawn with.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kLightGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kPurple(128, 0, 128);
const QColor kYellow(255, 255, 0);

QPalette VgaPalette() {
    struct Role {
        QPalette::ColorRole role;
        QColor normal, disabled;
    };
    const Role roles[] = {
        {QPalette::Window, kLightGrey, kLightGrey},
        {QPalette::WindowText, kBlack, kDarkGrey},
        {QPalette::Base, kWhite, kLightGrey},
        {QPalette::AlternateBase, kLightGrey, kLightGrey},
        {QPalette::Text, kBlack, kDarkGrey},
        {QPalette::PlaceholderText, kDarkGrey, kDarkGrey},
        {QPalette::Button, kLightGrey, kLightGrey},
        {QPalette::ButtonText, kBlack, kDarkGrey},
        {QPalette::BrightText, kWhite, kWhite},
        // The bevels: white and light grey on the lit side, dark grey and black in the shade.
        {QPalette::Light, kWhite, kWhite},
        {QPalette::Midlight, kLightGrey, kLightGrey},
        {QPalette::Mid, kDarkGrey, kDarkGrey},
        {QPalette::Dark, kDarkGrey, kDarkGrey},
        {QPalette::Shadow, kBlack, kBlack},
        // A chosen item or selected text: white on navy.
        {QPalette::Highlight, kNavy, kDarkGrey},
        {QPalette::HighlightedText, kWhite, kWhite},
        {QPalette::ToolTipBase, kYellow, kYellow},
        {QPalette::ToolTipText, kBlack, kBlack},
        {QPalette::Link, kBlue, kBlue},
        {QPalette::LinkVisited, kPurple, kPurple},
    };
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const Role& r : roles)
            p.setColor(group, r.role, group == QPalette::Disabled ? r.disabled : r.normal);
    return p;
}

// The classic style with the period's focus frame.
class VgaStyle final : public QProxyStyle {
  public:
    explicit VgaStyle(QStyle* base) : QProxyStyle(base) {}
    // The focus frame: black dots on every other pixel (the style would invert the face, to a
    // grey of no palette).
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameFocusRect) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        if (r.width() < 1 || r.height() < 1)
            return;
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(kBlack, Qt::Dense4Pattern));
        painter->setBrushOrigin(r.topLeft());
        painter->drawRect(r.x(), r.y(), r.width(), 1);
        painter->drawRect(r.x(), r.bottom(), r.width(), 1);
        painter->drawRect(r.x(), r.y(), 1, r.height());
        painter->drawRect(r.right(), r.y(), 1, r.height());
        painter->restore();
    }
};

} // namespace

QFont FontFor(HFONT font) {
    static std::map<std::string, QString> families;
    std::string file;
    int em = 0;
    QFont f;
    if (font && GetFontFile(font, &file, &em)) {
        auto it = families.find(file);
        if (it == families.end()) {
            int id = QFontDatabase::addApplicationFont(QString::fromStdString(file));
            QStringList names =
                id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            it = families.emplace(file, names.isEmpty() ? QString() : names.front()).first;
        }
        f = QFont(it->second);
        if (em > 0)
            f.setPixelSize(em);
        LOGFONT lf;
        if (GetObject(font, sizeof lf, &lf) == int(sizeof lf))
            f.setBold(lf.lfWeight >= FW_BOLD);
    }
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void ApplyPeriodLook() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    if (QStyle* style = QStyleFactory::create("Windows"))
        QApplication::setStyle(new VgaStyle(style));
    QApplication::setPalette(VgaPalette());
    // The system font, as every window of the period had it.
    QApplication::setFont(FontFor(HFONT(GetStockObject(SYSTEM_FONT))));
    // Nothing animated: drawn at once, as then.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
}

} // namespace host

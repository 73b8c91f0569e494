/*
 * Builds one control per setting of a title screen and a lyrics style, then reads them back on
 * request. Title and Style read the controls afresh each time they are called, so the caller reads
 * them after the dialog is accepted. The colours alone live in the copy style_: each colour button
 * edits it through ColourOf and repaints its swatch with ShowColour. The time boxes come from the
 * shell's time edit and are read back through timeedit::GetVal.
 */
#include "author/app/lyrics/frmLyricsOptions.h"

#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "author/app/AuthorShell.h"
#include "author/app/TabControls.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlRadio.h"
#include "widgets/controls/ctlSpin.h"

namespace author {
namespace {

constexpr int Width = 540;
constexpr int Height = 330;
// The longest time the lead-in, lead and break boxes take: ten minutes.
constexpr int LongestTime = 10 * 60 * 300;

struct ColourInfo {
    const char* caption;
    const char* tip;
};
// Indexed by the Colour enum, so its rows must stay in the enum's order; the array's size is
// ColourCount, so a seventh row would not compile.
constexpr ColourInfo ColourTable[frmLyricsOptions::ColourCount] = {
    {"Background", "The colour behind the lyrics"},
    {"Unsung", "The lyrics before they are sung"},
    {"Outline", "The outline around each letter"},
    {"Sung", "The lyrics once sung: the first singer, the title and the countdown"},
    {"Singer 2", "The lines of the second singer once sung"},
    {"Both", "The lines both singers sing, once sung"},
};

// The range is set before the value, so the value is given against the final minimum and maximum.
widgets::ctlSpin* MakeSpin(QWidget* parent, int min, int max, int value, const QRect& place,
                           const QString& tip) {
    auto* spin = new widgets::ctlSpin(parent);
    spin->SetMin(min);
    spin->SetMax(max);
    spin->SetValue(value);
    spin->setGeometry(place);
    spin->setToolTip(tip);
    return spin;
}

QLineEdit* MakeEdit(QWidget* parent, const std::string& text, const QRect& place,
                    const QString& tip) {
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setGeometry(place);
    edit->setToolTip(tip);
    return edit;
}

}  // namespace

// style_ is copied whole: its colours are edited in place, and any field the dialog has no control
// for passes through to Style unchanged.
frmLyricsOptions::frmLyricsOptions(AuthorShell& shell, const lyrics::TitleScreen& title,
                                   const lyrics::LyricsStyle& style, Purpose purpose)
    : QDialog(shell.Window(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      shell_(shell),
      style_(style) {
    setWindowTitle(purpose == Purpose::Build ? QStringLiteral("Build Lyrics Track")
                                             : QStringLiteral("Lyrics Options"));
    setFixedSize(Width, Height);

    widgets::ctlFrame* words =
        MakeFrame(this, QStringLiteral("Title Screen"), QRect(8, 4, 300, 104));
    // Each caption sits two pixels below the top of the box beside it, so their text lines up.
    const auto field = [words](const char* caption, int top) {
        MakeLabel(words, QString::fromLatin1(caption), QRect(10, top + 2, 56, 18));
    };
    field("Title", 20);
    title_ = MakeEdit(words, title.title, QRect(70, 20, 220, 22),
                      QStringLiteral("Shown on the title screen during the lead-in"));
    field("Artist", 46);
    artist_ = MakeEdit(words, title.artist, QRect(70, 46, 220, 22),
                       QStringLiteral("Shown under the title"));
    field("Credits", 72);
    credits_ = MakeEdit(words, title.credits, QRect(70, 72, 220, 22),
                        QStringLiteral("A last line of the title screen (who made the track)"));

    widgets::ctlFrame* text = MakeFrame(this, QStringLiteral("Text"), QRect(8, 112, 300, 120));
    MakeLabel(text, QStringLiteral("Font"), QRect(10, 22, 56, 18));
    font_ = MakeEdit(text, style.font, QRect(70, 20, 180, 22),
                     QStringLiteral("A font file, or an installed font's name (\"DejaVu "
                                    "Serif:bold\"); empty for DejaVu Sans Bold"));
    font_->setPlaceholderText(QStringLiteral("DejaVu Sans Bold"));
    auto* chooseFont = MakeButton(text, QStringLiteral("..."), QStringLiteral("Choose a font"),
                                  QRect(254, 20, 36, 22));
    connect(chooseFont, &widgets::ctlBtn::Click, this, [this] { ChooseFont(); });
    MakeLabel(text, QStringLiteral("Size"), QRect(10, 52, 56, 18));
    size_ = MakeSpin(text, lyrics::MinFontSize, lyrics::MaxFontSize, style.size,
                     QRect(70, 50, 50, 20), QStringLiteral("Pixels to the em"));
    MakeLabel(text, QStringLiteral("Outline"), QRect(150, 52, 60, 18));
    outline_ = MakeSpin(text, 0, lyrics::MaxOutline, style.outline, QRect(214, 50, 50, 20),
                        QStringLiteral("Pixels of outline around each letter"));
    MakeLabel(text, QStringLiteral("Lines"), QRect(10, 80, 56, 18));
    lines_ = MakeSpin(text, 1, lyrics::MaxLinesPerPage, style.lines, QRect(70, 78, 50, 20),
                      QStringLiteral("The lines a page holds"));
    alignment_ = MakeRadioGroup(
        text,
        {{"Centred", "Each line centred on the screen"}, {"Left", "Each line from the left edge"}},
        QPoint(150, 70));
    // Index 0 is Centred and 1 is Left; Style maps them back the same way. Any alignment other
    // than Left shows as Centred.
    alignment_->SetSelected(style.alignment == lyrics::Alignment::Left ? 1 : 0);

    widgets::ctlFrame* colours =
        MakeFrame(this, QStringLiteral("Colours"), QRect(316, 4, 216, 132));
    // Two buttons to a row: colour 3 (Sung) gives column 1 and row 1, so its button is at x 110, y
    // 56. Six colours fill three rows.
    for (int colour = 0; colour < ColourCount; ++colour) {
        const int column = colour % 2;
        const int row = colour / 2;
        widgets::ctlBtn* button =
            MakeButton(colours, QString::fromLatin1(ColourTable[colour].caption),
                       QString::fromLatin1(ColourTable[colour].tip),
                       QRect(10 + column * 100, 20 + row * 36, 96, 30));
        button->SetPicturePosition(widgets::ctlBtn::PictureLeft);
        button->SetUseMaskColor(false);
        colours_[static_cast<std::size_t>(colour)] = button;
        connect(button, &widgets::ctlBtn::Click, this,
                [this, colour] { ChooseColour(static_cast<Colour>(colour)); });
        // Must follow the store into colours_ above, because ShowColour sets the picture on that
        // button.
        ShowColour(static_cast<Colour>(colour));
    }

    widgets::ctlFrame* times = MakeFrame(this, QStringLiteral("Times"), QRect(316, 140, 216, 150));
    autoLeadIn_ = new widgets::ctlCheck(times);
    autoLeadIn_->SetCaption(QStringLiteral("Lead-in as the lyrics allow"));
    autoLeadIn_->setToolTip(
        QStringLiteral("The title screen shows until the first page must be drawn"));
    autoLeadIn_->setGeometry(10, 18, 180, 17);
    // Checked exactly when the style has no lead-in of its own.
    autoLeadIn_->SetValue(!style.leadIn.has_value());
    // Each row holds the address of the member to fill, so the loop can create the box and store
    // it. A style with no lead-in shows 0 in that box.
    const struct {
        const char* caption;
        const char* tip;
        QWidget** edit;
        std::int64_t value;
        int top;
    } timeFields[] = {
        {"Lead-in", "How long the title screen shows", &leadIn_, style.leadIn.value_or(0), 38},
        {"Lead", "How long before its first syllable a line is on the screen", &lead_, style.lead,
         74},
        {"Break", "A pause at least this long shows a countdown and starts a page", &break_,
         style.breakLength, 110},
    };
    for (const auto& time : timeFields) {
        QLabel* label =
            MakeLabel(times, QString::fromLatin1(time.caption), QRect(10, time.top, 60, 19));
        label->setToolTip(QString::fromLatin1(time.tip));
        QWidget* edit = shell.CreateTimeEdit(times);
        edit->move(74, time.top);
        edit->setToolTip(QString::fromLatin1(time.tip));
        // The value is narrowed to int; the box only takes values from 0 to LongestTime.
        timeedit::SetVal(edit, static_cast<int>(time.value), 0, LongestTime);
        *time.edit = edit;
    }
    // Must come after the loop, which is what sets leadIn_. The click handler keeps the box
    // disabled while the check is on.
    leadIn_->setEnabled(!autoLeadIn_->Value());
    connect(autoLeadIn_, &widgets::ctlCheck::Click, this,
            [this] { leadIn_->setEnabled(!autoLeadIn_->Value()); });

    ok_ =
        MakeButton(this, purpose == Purpose::Build ? QStringLiteral("Build") : QStringLiteral("OK"),
                   QStringLiteral("Keep these settings"), QRect(8, Height - 36, 90, 28));
    auto* cancel =
        MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("Ignore these settings"),
                   QRect(104, Height - 36, 90, 28));
    connect(ok_, &widgets::ctlBtn::Click, this, &QDialog::accept);
    connect(cancel, &widgets::ctlBtn::Click, this, &QDialog::reject);
}

// Leading and trailing spaces are dropped, so a box holding only spaces gives an empty string.
lyrics::TitleScreen frmLyricsOptions::Title() const {
    return {title_->text().trimmed().toStdString(), artist_->text().trimmed().toStdString(),
            credits_->text().trimmed().toStdString()};
}

// Starting from style_ keeps the chosen colours and every field the dialog does not show.
lyrics::LyricsStyle frmLyricsOptions::Style() const {
    lyrics::LyricsStyle style = style_;
    style.font = font_->text().trimmed().toStdString();
    style.size = size_->Value();
    style.outline = outline_->Value();
    style.lines = lines_->Value();
    style.alignment =
        alignment_->Selected() == 1 ? lyrics::Alignment::Left : lyrics::Alignment::Centre;
    // With the check on, the lead-in is left empty, and whatever number is in the box is ignored.
    style.leadIn = autoLeadIn_->Value() ? std::nullopt
                                        : std::optional<std::int64_t>(timeedit::GetVal(leadIn_));
    style.lead = timeedit::GetVal(lead_);
    // A break shorter than MinBreakLength, zero included, is raised to it.
    style.breakLength = std::max<std::int64_t>(timeedit::GetVal(break_), lyrics::MinBreakLength);
    return style;
}

// The result takes the same "family:bold" form as the font box's tip. Only boldness is kept, so
// size and italic are dropped. A cancelled dialog leaves the box as it was.
void frmLyricsOptions::ChooseFont() {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, QFont(QStringLiteral("DejaVu Sans")), this,
                                            QStringLiteral("Lyrics Font"));
    if (chosen) {
        font_->setText(font.family() + (font.bold() ? QStringLiteral(":bold") : QString()));
    }
}

// Returns a reference into style_, so ChooseColour can both pass the current colour and write the
// new one. The default case covers BothSung and anything past it.
cdg::ColourValue& frmLyricsOptions::ColourOf(Colour colour) {
    switch (colour) {
        case Background:
            return style_.background;
        case Unsung:
            return style_.unsung;
        case Outline:
            return style_.outlineColour;
        case Sung:
            return style_.sung;
        case SecondSung:
            return style_.sung2;
        default:
            return style_.sung3;
    }
}

void frmLyricsOptions::ChooseColour(Colour colour) {
    // Only a result of zero or more is stored; anything else leaves the colour and its swatch
    // unchanged.
    const std::int64_t chosen = shell_.ChooseColour(ColourOf(colour), true);
    if (chosen >= 0) {
        ColourOf(colour) = static_cast<cdg::ColourValue>(chosen);
        ShowColour(colour);
    }
}

void frmLyricsOptions::ShowColour(Colour colour) {
    // The swatch shows the nearest CD+G colour, which is what the track will show, while style_
    // keeps the value as chosen.
    const cdg::ColourValue value = lyrics::NearestCdgColour(ColourOf(colour));
    QPixmap swatch(14, 14);
    swatch.fill(QColor(cdg::RedOf(value), cdg::GreenOf(value), cdg::BlueOf(value)));
    {
        // Scoped so that the painter ends before the pixmap is handed to the button. The 13 × 13
        // rectangle frames the 14-pixel swatch with a one-pixel black edge.
        QPainter painter(&swatch);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, 13, 13);
    }
    colours_[static_cast<std::size_t>(colour)]->SetPicture(swatch);
}

}  // namespace author

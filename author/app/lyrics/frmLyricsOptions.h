#pragma once
// How the lyrics track looks: the title screen's words, the font and its size, the lines a
// page holds, the alignment, the six colours and the times of the lead-in, the lead and the
// breaks. Opened by Options, and by Build before it asks where to write the track.

#include <QDialog>
#include <array>

#include "author/lyrics/LyricsStyle.h"
#include "author/lyrics/Song.h"

class QLineEdit;

namespace widgets {
class ctlBtn;
class ctlCheck;
class ctlRadio;
class ctlSpin;
}  // namespace widgets

namespace author {

class AuthorShell;

class frmLyricsOptions final : public QDialog {
    Q_OBJECT

public:
    enum class Purpose { Options, Build };
    // The colour buttons, in the order of the style's colours.
    enum Colour { Background, Unsung, Outline, Sung, SecondSung, BothSung, ColourCount };

    frmLyricsOptions(AuthorShell& shell, const lyrics::TitleScreen& title,
                     const lyrics::LyricsStyle& style, Purpose purpose);

    // What the dialog shows now.
    lyrics::TitleScreen Title() const;
    lyrics::LyricsStyle Style() const;

    // The controls, for tests.
    QLineEdit* TitleBox() const { return title_; }
    QLineEdit* ArtistBox() const { return artist_; }
    QLineEdit* FontBox() const { return font_; }
    widgets::ctlSpin* SizeBox() const { return size_; }
    widgets::ctlSpin* LinesBox() const { return lines_; }
    widgets::ctlCheck* AutoLeadIn() const { return autoLeadIn_; }
    QWidget* LeadInBox() const { return leadIn_; }
    widgets::ctlBtn* OkButton() const { return ok_; }

private:
    void ChooseFont();
    void ChooseColour(Colour colour);
    void ShowColour(Colour colour);
    cdg::ColourValue& ColourOf(Colour colour);

    AuthorShell& shell_;
    lyrics::LyricsStyle style_;  // the colours chosen so far; the rest is in the controls
    QLineEdit* title_ = nullptr;
    QLineEdit* artist_ = nullptr;
    QLineEdit* credits_ = nullptr;
    QLineEdit* font_ = nullptr;
    widgets::ctlSpin* size_ = nullptr;
    widgets::ctlSpin* lines_ = nullptr;
    widgets::ctlSpin* outline_ = nullptr;
    widgets::ctlRadio* alignment_ = nullptr;
    std::array<widgets::ctlBtn*, ColourCount> colours_{};
    widgets::ctlCheck* autoLeadIn_ = nullptr;
    QWidget* leadIn_ = nullptr;
    QWidget* lead_ = nullptr;
    QWidget* break_ = nullptr;
    widgets::ctlBtn* ok_ = nullptr;
};

}  // namespace author

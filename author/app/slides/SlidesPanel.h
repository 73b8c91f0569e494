#pragma once
// The Slides tab: the slide show editor. The slide list (the engine's, shown through a table
// model) holds the show; every command changes the slides it names, then the current slide
// is shown again (ShowSlide).

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "author/app/AuthorShell.h"
#include "author/app/TabPanel.h"
#include "author/app/slides/SlidesControls.h"
#include "author/slides/ShowCompiler.h"
#include "author/slides/SlideList.h"
#include "widgets/documents/Document.h"

namespace author {

class SlideTableModel;
enum class PictureRebuild;
enum class SlideEditKind;

class SlidesPanel : public TabPanel {
    Q_OBJECT

public:
    // How ShowSlide shows the picture.
    enum ShowMode {
        StoredPicture = 0,   // the reduced picture as it is
        RebuildAll = 1,      // every picture made again first
        RebuildReduced = 2,  // the reduced picture made again first
    };

    SlidesPanel(AuthorShell& shell, QWidget* parent);
    ~SlidesPanel() override;

    // A slide show file (.shw) named on the command line, as a file manager opens it.
    bool OpenFile(const QString& path) override;
    void RunKeyCommand(KeyCommand command) override;
    // The slide show: its file, its history and its unsaved changes.
    widgets::Document* EditedDocument() override { return &document_; }
    bool SettleDocument() override;

    // The current slide's sixteen colours (the custom colours of the colour dialog).
    Colours16 CurrentPalette() const;
    // "<< Image" from the Tracks tab: every selected slide takes the colours.
    void ApplyPalette(const Colours16& colours);

    // Makes slide n current (the only one selected, unless it already is current) and loads
    // the controls from it, without their change handlers doing anything.
    void ShowSlide(int n, int mode);

    // The commands, as the buttons, menus and list run them.
    void NewSlide();
    void CopySlide();
    void DeleteSlides();      // "Del", "Slide"
    void DeleteImagesOnly();  // "Del", "Image Only"
    void SelectAllSlides();   // "All Slides"
    void MoveUp();
    void MoveDown();
    void LoadImages();
    void ChooseBackground();
    void SetBorderColour(int index);
    void SetBackgroundColour(int index);
    void OptimisePalette(bool all);
    void EditPalette();
    void SelectEffect();
    void ApplyEffect(const QString& effect, bool reverse);
    void NewShow();
    // Save and Load; Save and SaveShow are true when the show was written.
    bool SaveShowAs();
    void LoadShowFrom();
    bool SaveShow(const QString& path);
    void LoadShow(const QString& path);
    // Into the show's own file, or through Save when it has none.
    bool SaveDocument();
    void BuildShowAs();
    void AudioShow();
    void BuildShow(const QString& output, const QString& wav);

    // Selects exactly these slides (as clicks on the list do); the first is current.
    void SelectSlides(const std::vector<int>& slides);

    const slides::SlideList& Slides() const { return list_; }
    const SlidesControls& Controls() const { return c_; }
    slides::ShowSettings ShowSettings() const;

private slots:
    void ViewingTimeChanged();
    void FadeTimeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Wire();
    void StartingShow();
    // Where the controls go in a panel larger than its design size: the list grows down,
    // the preview grows in its proportions, the rest keeps to its corner.
    void Anchor();
    void PlacePreview();
    // Runs `edit`, which changes at most slides `first` to `end` - 1 (or adds slides at the
    // end, or removes some there), and keeps it in the show's history as `text`.
    void EditSlides(const QString& text, std::pair<int, int> span,
                    const std::function<void()>& edit, SlideEditKind kind);
    void EditSlides(const QString& text, std::pair<int, int> span,
                    const std::function<void()>& edit);
    // From the first to one past the last selected slide from `from`; the end of the list
    // when none is selected.
    std::pair<int, int> SelectedSpan(int from) const;
    // Sets `field` of each selected slide from `from` whose value differs, and rebuilds their
    // pictures as `rebuild` says.
    void SetSelectedField(const QString& text, int from, int field, std::int32_t value,
                          std::optional<PictureRebuild> rebuild);
    // Loading several images into a show of slide 0 and an empty slide 1: the first image
    // goes into slide 1 rather than after it.
    bool TakesFirstImage() const;
    // The view's selection and current row from the list, and the list's from the view.
    void SelectionToView();
    void SelectionFromView();
    // The list view after the list changed (one row, or all with -1); what the view's
    // selection does meanwhile (rows taken away) is not the user's.
    void RefreshView(int row = -1);
    void ShowControls(int n);
    void ShowSwatches(const slides::Slide& slide);
    // Rebuilds the pictures of the slides off the window's thread, refreshing each row.
    void Rebuild(const std::vector<int>& numbers, PictureRebuild kind);
    void ColoursMenu(int index);
    void ResizeClicked();
    void AlignClicked();
    void CropClicked();
    void DitheredClicked();
    void ReverseClicked();
    // Room for `more` slides; tells the user and returns false when the show is full.
    bool Room(int more);
    void Warn(const QString& text, const QString& title = {});
    QWidget* Owner();

    slides::SlideList list_;
    widgets::Document document_{QStringLiteral("Untitled Slide Show")};
    SlideTableModel* model_ = nullptr;
    SlidesControls c_;
    bool updating_ = false;  // loading the controls: their handlers do nothing
    bool syncing_ = false;   // putting the selection into the view
    int colourIndex_ = 0;    // the palette index the Colours menu works on
};

}  // namespace author

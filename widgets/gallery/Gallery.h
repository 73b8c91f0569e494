#pragma once
// Every control in every state on one window, for looking at the whole set at once.

#include <QWidget>

namespace gallery {

class Gallery : public QWidget {
    Q_OBJECT

public:
    explicit Gallery(QWidget* parent = nullptr);

    // The looks that need a pointer or a held button: given by hand-made events once the
    // window is shown.
    void ShowPointerStates();

private:
    void AddButtons();
    void AddPictureButtons();
    void AddSliders();
    void AddFrames();
    void AddTabs();
    void AddRadios();
    void AddChecks();
    void AddProgressBars();
    void AddSpins();
    void AddTimeEdits();
    void AddDataStore();
    void AddPages();

    QWidget* hovered_ = nullptr;
    QWidget* pressed_ = nullptr;
    QWidget* hoveredPicture_ = nullptr;
    QWidget* pressedPicture_ = nullptr;
    QWidget* pressedSpin_ = nullptr;
    QWidget* pressedTime_ = nullptr;
};

}  // namespace gallery

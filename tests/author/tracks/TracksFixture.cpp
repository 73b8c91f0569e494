/*
 * Test doubles and data for the Tracks tab tests. FakeShell answers file and colour dialogs from
 * queues the tests fill, and logs each request. MessageBoxes polls for modal boxes, records them
 * and closes them. SmallTrackPacksBytes builds the known 1000-pack track, and AsBin wraps it in
 * sectors. The mouse helpers drive the panel's grids through the viewport, so the grid's own event
 * handling runs.
 */
#include "tests/author/tracks/TracksFixture.h"

#include <QAbstractButton>
#include <QTest>

#include "cdg/TrackGeometry.h"
#include "tests/support/Packs.h"

namespace tracks_tab_test {

FakeShell::FakeShell() {
    window_.resize(700, 460);
}

QString FakeShell::ShowFileDialog(const QString& mode, const QString& filter, const QString& title,
                                  const QString& startName, int) {
    // The request is recorded before the answer is taken, so cancelled dialogs still show up in
    // filesAsked.
    filesAsked.push_back({mode, filter, title, startName});
    // An empty queue yields an empty QString, which the tab treats as a cancelled dialog.
    if (fileAnswers.empty()) {
        return {};
    }
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::int64_t FakeShell::ChooseColour(cdg::ColourValue colour, bool cdgMode) {
    if (!cdgMode) {
        colourAskedOutsideCdgMode = true;
    }
    // The colour is logged in either mode; outside CD+G mode the flag is set as well.
    coloursAsked.push_back(colour);
    return colourAnswer;
}

MessageBoxes::MessageBoxes(QMessageBox::StandardButton answer) : answer_(answer) {
    // The timer repeats every 5 ms while this object lives, so each box shown during a test is
    // caught by a later tick.
    timer_.callOnTimeout([this] { Look(); });
    timer_.start(5);
}

void MessageBoxes::Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    texts.push_back(box->text());
    icons.push_back(box->icon());
    titles.push_back(box->windowTitle());
    // Return presses the box's default button. A box without the requested button is rejected, so
    // the test never hangs on it.
    if (answer_ == QMessageBox::NoButton) {
        QTest::keyClick(box, Qt::Key_Return);
    } else if (QAbstractButton* button = box->button(answer_)) {
        button->click();
    } else {
        box->reject();
    }
}

namespace {

// The two data bytes of a colour table entry of 4-bit red, green and blue.
void PutColour(cdg::Pack& pack, int k, int red, int green, int blue) {
    // Entry k fills data bytes 4+2k and 5+2k with six bits each. For red 1, green 1, blue 2, the
    // bytes are (1<<2)|(1>>2)=4 and ((1&3)<<4)|2=18.
    pack[static_cast<std::size_t>(4 + 2 * k)] =
        static_cast<std::uint8_t>((red << 2) | (green >> 2));
    pack[static_cast<std::size_t>(5 + 2 * k)] =
        static_cast<std::uint8_t>(((green & 3) << 4) | blue);
}

cdg::Pack ColourTable(int instruction, int seed) {
    cdg::Pack pack = testing_support::GraphicsPack(static_cast<std::uint8_t>(instruction));
    // Only entries 0-7 are written, and the seed makes each table different.
    for (int k = 0; k < 8; ++k) {
        PutColour(pack, k, (seed + k) % 16, (seed + 3 * k) % 16, (seed + 5 * k + 1) % 16);
    }
    return pack;
}

}  // namespace

testing_support::Bytes SmallTrackPacksBytes() {
    // The vector starts with zeroed packs, so every pack not set below is an empty pack. Packs
    // 0-399 form the leading 400-pack gap, and 501-820 form the 320-pack gap.
    std::vector<cdg::Pack> packs(static_cast<std::size_t>(SmallTrackPacks));
    const auto at = [&](std::int64_t p) -> cdg::Pack& {
        return packs[static_cast<std::size_t>(p)];
    };
    for (int repeat = 0; repeat < 16; ++repeat) {
        at(400 + repeat) = testing_support::GraphicsPack(1, {3, repeat});
    }
    at(416) = ColourTable(30, 1);
    at(417) = ColourTable(31, 2);
    for (std::int64_t p = 418; p < 500; ++p) {
        at(p) = testing_support::TilePack(true, 1, 2, static_cast<int>(p % 18), 3, 0x15);
    }
    at(500) = ColourTable(31, 7);
    for (std::int64_t p = 821; p < SmallTrackPacks; ++p) {
        at(p) = testing_support::TilePack(false, 0, 4, 2, static_cast<int>(p % 50), 0x2A);
    }
    // These three writes come after the tile loop from 821 and overwrite tiles that loop placed.
    at(850) = cdg::Pack{};  // a lone empty pack: a gap too short to list
    at(900) = ColourTable(30, 11);
    at(901) = ColourTable(30, 13);
    return testing_support::Concat(packs);
}

testing_support::Bytes AsBin(const testing_support::Bytes& cdgBytes) {
    // Each sector carries four packs after its audio, so trailing packs short of a whole sector
    // are dropped. 1000 packs make exactly 250 sectors.
    const std::size_t packs = cdgBytes.size() / cdg::PackBytes;
    const testing_support::Bytes audio =
        testing_support::AudioPattern(packs / 4 * cdg::SectorAudioBytes);
    testing_support::Bytes bin;
    for (std::size_t sector = 0; sector < packs / 4; ++sector) {
        const auto sound =
            audio.begin() + static_cast<std::ptrdiff_t>(sector * cdg::SectorAudioBytes);
        bin.insert(bin.end(), sound, sound + cdg::SectorAudioBytes);
        const auto graphics =
            cdgBytes.begin() + static_cast<std::ptrdiff_t>(sector * 4 * cdg::PackBytes);
        bin.insert(bin.end(), graphics, graphics + 4 * cdg::PackBytes);
    }
    return bin;
}

std::size_t PackOffset(bool bin, std::int64_t pack) {
    return static_cast<std::size_t>(bin ? cdg::BinPackOffset(pack) : cdg::CdgPackOffset(pack));
}

void DragCell(QTableView& grid, int row, int column, int toRow, int toColumn) {
    const auto centre = [&](int r, int c) {
        return grid.visualRect(grid.model()->index(r, c)).center();
    };
    // There are no move events between press and release; the grid sees only the two end points.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centre(row, column));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, centre(toRow, toColumn));
}

void DoubleClickCell(QTableView& grid, int row, int column) {
    const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
    // QTest sends a widget the double click alone; a mouse sends a click before it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace tracks_tab_test

// The language rows and the pie chart, drawn: the sector grows clockwise from twelve o'clock,
// fractions outside 0...1 (or not numbers) are clamped, queued updates apply in order, and the
// available row shows the bar only while it downloads. ORVALA_RENDER_OUT names a folder for the
// pictures.
#include "Orvala/LanguagePacks/LanguageListCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "Platform/foundation/RunLoop.h"
#include "Platform/render/Render.h"
#include "Platform/ui/views/Window.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using platform::Point;

bool isFilled(const platform::Canvas& canvas, Point point) { return canvas.colorAt(point).alpha > 0.5; }

class LanguageListCellsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::RunLoop::main().reset(); }
  void TearDown() override { platform::RunLoop::main().reset(); }

  // The bar drawn alone at the progress it holds once queued updates have run.
  std::unique_ptr<platform::Canvas> draw(PieChartProgressBar& bar) {
    platform::RunLoop::main().drain();
    auto canvas = std::make_unique<platform::Canvas>(platform::Size{30, 30}, 4);
    canvas->paint(bar, platform::LayerValuesSource::Model);
    return canvas;
  }
  static fs::path pictures() {
    const char* out = std::getenv("ORVALA_RENDER_OUT");
    fs::path folder = out && *out ? fs::path(out) : fs::path(ORVALA_BINARY_DIR) / "pictures" / "languages";
    fs::create_directories(folder);
    return folder;
  }
};

TEST_F(LanguageListCellsTest, TheSectorGrowsClockwiseFromTwelve) {
  auto bar = PieChartProgressBar::make(platform::Rect(0, 0, 30, 30));
  // Centre (15, 15), radius 9: one point in each quarter, inside the outline.
  const Point upperRight{19, 10}, lowerRight{19, 20}, lowerLeft{11, 20}, upperLeft{11, 10};
  struct Case {
    double progress;
    bool filled[4];  // upper right, lower right, lower left, upper left
    platform::Float stored;
  } cases[] = {
      {0, {false, false, false, false}, 0},
      {0.25, {true, false, false, false}, 0.25},
      {0.5, {true, true, false, false}, 0.5},
      {0.75, {true, true, true, false}, 0.75},
      {1, {true, true, true, true}, 1},
      {-0.2, {false, false, false, false}, 0},
      {1.7, {true, true, true, true}, 1},
      {std::numeric_limits<double>::quiet_NaN(), {false, false, false, false}, 0},
      {std::numeric_limits<double>::infinity(), {true, true, true, true}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    bar->setProgress(c.progress);
    auto canvas = draw(*bar);
    const Point points[] = {upperRight, lowerRight, lowerLeft, upperLeft};
    for (int q = 0; q < 4; ++q) EXPECT_EQ(isFilled(*canvas, points[q]), c.filled[q]) << "quarter " << q;
    EXPECT_FLOAT_EQ(bar->progress(), c.stored);
    // The outline is there whatever the fraction; the corners stay clear.
    EXPECT_TRUE(isFilled(*canvas, Point{15, 6.2}));
    EXPECT_FALSE(isFilled(*canvas, Point{2, 2}));
    if (c.progress == 0.25) {
      ASSERT_TRUE(canvas->writePNG(pictures() / "PieChartQuarter.png"));
    }
  }
  // Storing without the queue changes the value, not the picture until the next redraw.
  bar->storeProgress(0.5);
  EXPECT_FLOAT_EQ(bar->progress(), 0.5f);
}

TEST_F(LanguageListCellsTest, QueuedUpdatesApplyInOrder) {
  auto cell = LanguageAvailableCell::make("languageCellAvailable");
  EXPECT_FALSE(cell->downloading());
  EXPECT_EQ(cell->accessoryView(), nullptr);
  cell->updateDownloadProgress(0.8);
  cell->setDownloading(true);  // queues 0 after the 0.8
  cell->updateDownloadProgress(0.5);
  platform::RunLoop::main().drain();
  EXPECT_FLOAT_EQ(cell->pieChartProgressBar()->progress(), 0.5f);
  EXPECT_EQ(cell->detailTextLabel()->text(), "Downloading");
  EXPECT_EQ(cell->accessoryView(), cell->pieChartProgressBar());

  cell->setDownloading(true);  // empties the sector again
  platform::RunLoop::main().drain();
  EXPECT_FLOAT_EQ(cell->pieChartProgressBar()->progress(), 0.0f);

  cell->detailTextLabel()->setText("Tap to install");
  cell->setDownloading(false);
  EXPECT_EQ(cell->accessoryView(), nullptr);
  EXPECT_EQ(cell->detailTextLabel()->text(), "Tap to install");
}

TEST_F(LanguageListCellsTest, RowsDrawnForAPerson) {
  auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 88));
  window->setBackgroundColor(platform::Color::fromRGBA(1, 1, 1));
  auto installed = LanguageSubtitleCell::make("languageCellInstalled");
  installed->setFrame(platform::Rect(0, 0, 375, 44));
  installed->labelTitle()->setText("Français");
  installed->labelSubtitle()->setText("AZERTY");
  installed->labelDetail()->setText("Enabled");
  auto available = LanguageAvailableCell::make("languageCellAvailable");
  available->setFrame(platform::Rect(0, 44, 375, 44));
  available->textLabel()->setText("Deutsch");
  window->addSubview(installed);
  window->addSubview(available);
  available->setDownloading(true);
  available->updateDownloadProgress(0.3);
  platform::RunLoop::main().drain();

  platform::Canvas canvas(platform::Size{375, 88}, 2);
  canvas.paint(*window, platform::LayerValuesSource::Model);
  const fs::path path = pictures() / "LanguageRows.png";
  ASSERT_TRUE(canvas.writePNG(path));
  std::cout << "picture: " << path.string() << std::endl;
  // The detail sits at the right of the installed row; the bar at the right of the other.
  const platform::Rect detail =
      installed->labelDetail()->convertRectToView(installed->labelDetail()->bounds(), window.get());
  EXPECT_GT(detail.minX(), 250);
  const platform::Rect bar =
      available->pieChartProgressBar()->convertRectToView(available->pieChartProgressBar()->bounds(), window.get());
  EXPECT_GT(bar.minX(), 300);
  EXPECT_GT(bar.minY(), 44);
}

}  // namespace
}  // namespace orvala

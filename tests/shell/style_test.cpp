// The program's style paints tall scroll bars a band at a time: the pixels must be Fusion's own,
// band edges included, whatever the bar's length, its handle's place and state, and the part of
// it repainted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "shell/program_style.h"
#include "shell/qt_bridge.h"

namespace {

// A scroll bar whose style option the test can take.
class Bar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;
  QStyleOptionSlider option() const {
    QStyleOptionSlider o;
    initStyleOption(&o);
    o.subControls = QStyle::SC_All;  // as the bar paints itself
    return o;
  }
};

constexpr int kMargin = 10;

// `style`'s painting of `option` on a patterned ground (so that a pixel left unpainted, or painted
// twice with a see-through colour, shows), with a margin around (Fusion paints a little beyond
// the bar), through `clip` when not empty.
QImage painted(const QStyle& style, const QStyleOptionSlider& option, const Bar& bar, const QRect& clip,
               qreal pixelRatio = 1) {
  QImage image((option.rect.size() + QSize(20, 20)) * pixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(pixelRatio);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, 90));
  QPainter painter(&image);
  painter.translate(kMargin, kMargin);
  if (!clip.isEmpty()) painter.setClipRect(clip);
  style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
  return image;
}

TEST(ProgramStyle, PaintsScrollBarsWithFusionsPixels) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  const shell::ProgramStyle program;
  struct Case {
    Qt::Orientation orientation;
    QSize size;
    int value, maximum, page;
    QStyle::State state;
    QStyle::SubControls active;
    QRect clip;
  };
  const QStyle::State normal = QStyle::State_Enabled | QStyle::State_Active;
  const Case cases[] = {
      // Lengths about a band, over one by a row, over several bands, a whole window's.
      {Qt::Vertical, {14, 64}, 0, 10, 5, normal, QStyle::SC_None, {}},
      {Qt::Vertical, {14, 65}, 0, 10, 5, normal, QStyle::SC_None, {}},
      {Qt::Vertical, {14, 96}, 5, 10, 5, normal, QStyle::SC_None, {}},
      {Qt::Vertical, {17, 729}, 0, 33, 729, normal, QStyle::SC_None, {}},
      {Qt::Vertical, {16, 1500}, 300, 8000, 40, normal, QStyle::SC_None, {}},
      // The handle at the end, under the mouse, held down; a bar shown disabled.
      {Qt::Vertical, {14, 500}, 100, 100, 20, normal, QStyle::SC_None, {}},
      {Qt::Vertical,
       {14, 500},
       40,
       100,
       20,
       normal | QStyle::State_MouseOver,
       QStyle::SC_ScrollBarSlider,
       {}},
      {Qt::Vertical, {14, 500}, 40, 100, 20, normal | QStyle::State_Sunken, QStyle::SC_ScrollBarSlider, {}},
      {Qt::Vertical, {14, 500}, 40, 100, 20, normal | QStyle::State_Sunken, QStyle::SC_ScrollBarAddLine, {}},
      {Qt::Vertical, {14, 500}, 40, 100, 20, QStyle::State_None, QStyle::SC_None, {}},
      // Only part of it repainted: across band edges, and wholly inside one band.
      {Qt::Vertical, {14, 500}, 40, 100, 20, normal, QStyle::SC_None, {0, 50, 14, 150}},
      {Qt::Vertical, {14, 500}, 40, 100, 20, normal, QStyle::SC_None, {3, 130, 5, 20}},
      // Bars painted in one piece: a short one, a horizontal one.
      {Qt::Vertical, {14, 40}, 3, 10, 5, normal, QStyle::SC_None, {}},
      {Qt::Horizontal, {1020, 17}, 1530, 4590, 1530, normal, QStyle::SC_None, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.size.width() << "x" << c.size.height() << " value " << c.value << " state " << c.state
                 << " active " << c.active << " clip " << c.clip.y() << "+" << c.clip.height());
    Bar bar(c.orientation);
    bar.setRange(0, c.maximum);
    bar.setPageStep(c.page);
    bar.setValue(c.value);
    bar.resize(c.size);
    QStyleOptionSlider option = bar.option();
    option.state =
        c.state | (c.orientation == Qt::Horizontal ? QStyle::State_Horizontal : QStyle::State_None);
    option.activeSubControls = c.active;
    // Fusion gives up the painter's clip while it paints: where the clip leaves the bar, only
    // the part inside it is compared.
    const QImage ours = painted(program, option, bar, c.clip), theirs = painted(*fusion, option, bar, c.clip);
    const QRect seen = c.clip.isEmpty() ? ours.rect() : c.clip.translated(kMargin, kMargin);
    EXPECT_EQ(ours.copy(seen), theirs.copy(seen));
  }
  // On a screen of two device pixels per pixel, painted as Fusion paints it.
  Bar bar(Qt::Vertical);
  bar.setRange(0, 100);
  bar.resize(14, 300);
  EXPECT_EQ(painted(program, bar.option(), bar, {}, 2), painted(*fusion, bar.option(), bar, {}, 2));
}

// A window whose ground shows every pixel's place.
class Ground : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) painter.fillRect(x, y, 1, 1, QColor(x * 7 % 256, y * 13 % 256, 90));
  }
};

// A bar painted as a window paints it: in its window, over the ground the window painted.
TEST(ProgramStyle, PaintsAWindowsScrollBarWithFusionsPixels) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  shell::ProgramStyle program;
  Ground window;
  window.resize(60, 760);
  Bar bar(Qt::Vertical, &window);
  bar.setGeometry(23, 11, 17, 729);
  bar.setRange(0, 500);
  bar.setValue(120);
  const auto paint = [&](QStyle* style) {
    bar.setStyle(style);
    QImage image(70, 780, QImage::Format_RGB32);
    image.fill(Qt::black);
    window.render(&image, QPoint(4, 6));
    return image;
  };
  EXPECT_EQ(paint(&program), paint(fusion.get()));
}

// The menu bar's overflow arrows, read without Qt's image plug-ins: Fusion's own pixels, at every
// size and in every mode, either way round.
TEST(ProgramStyle, GivesTheMenuBarsArrowsFusionsPixels) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  const shell::ProgramStyle program;
  QStyleOption rightToLeft;
  rightToLeft.direction = Qt::RightToLeft;
  for (const auto arrow :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
    for (const QStyleOption* option : std::initializer_list<const QStyleOption*>{nullptr, &rightToLeft}) {
      const QIcon ours = program.standardIcon(arrow, option, nullptr);
      const QIcon theirs = fusion->standardIcon(arrow, option, nullptr);
      EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
      for (const int side : {5, 8, 10, 12, 16, 20, 24, 32, 40})
        for (const auto mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
          SCOPED_TRACE(::testing::Message() << "arrow " << arrow << " side " << side << " mode " << mode
                                            << (option ? " right to left" : ""));
          EXPECT_EQ(ours.pixmap(QSize(side, side), mode).toImage(),
                    theirs.pixmap(QSize(side, side), mode).toImage());
        }
    }
}

// A picture is read whole whatever its name says; nothing where there is nothing to read.
TEST(ReadPicture, ReadsWhatTheFileHolds) {
  const QTemporaryDir folder;
  QImage drawn(7, 5, QImage::Format_ARGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) drawn.setPixel(x, y, qRgba(x * 30, y * 50, 200, 100 + x * 20));
  const QString png = folder.filePath("vache.png"), misnamed = folder.filePath("vache.bmp"),
                upper = folder.filePath("VACHE.PNG"), bmp = folder.filePath("taureau.bmp");
  ASSERT_TRUE(drawn.save(png, "PNG"));
  ASSERT_TRUE(drawn.save(misnamed, "PNG"));
  ASSERT_TRUE(drawn.save(upper, "PNG"));
  ASSERT_TRUE(drawn.convertToFormat(QImage::Format_RGB32).save(bmp, "BMP"));
  for (const QString& path : {png, misnamed, upper, bmp}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(shell::readPicture(path), QImage(path));
    EXPECT_FALSE(shell::readPicture(path).isNull());
  }
  EXPECT_TRUE(shell::readPicture(folder.filePath("absente.png")).isNull());
  QFile broken(folder.filePath("abimee.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\x89PNG\r\n\x1a\n tronquée");
  broken.close();
  EXPECT_TRUE(shell::readPicture(broken.fileName()).isNull());
}

}  // namespace

namespace {

// The focus mark's colours: the desktop's blue where it stands out at 3:1 (with room to spare)
// from the ground and the control's face, black or white where it does not, black and white where
// neither does against both (a dark box on a light ground).
TEST(FocusMark, StandsOutFromTheGroundAndTheFace) {
  const QColor blue = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const QColor black(Qt::black), white(Qt::white);
  const QColor navy(0, 0, 128), green(0, 128, 0), lightBlue(179, 200, 227), grey(212, 208, 200);
  struct Case {
    const char* what;
    QColor ground, face;
    shell::FocusColours expected;
  };
  const Case cases[] = {
      {"a white box on a white window", white, white, {blue, blue}},
      {"a box in the focus colours on a white window", white, navy, {blue, blue}},
      {"a list on the agenda list's green", green, white, {black, black}},
      {"a button on the column settings' light blue", lightBlue, grey, {black, black}},
      {"a white list on a black window", black, white, {blue, blue}},
      {"a box in the focus colours on a grey window", grey, navy, {black, white}},
      {"a box in the focus colours on the column settings' light blue", lightBlue, navy, {black, white}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const shell::FocusColours got = shell::focusColoursOver(c.ground, c.face);
    EXPECT_EQ(got.outer.name().toStdString(), c.expected.outer.name().toStdString());
    EXPECT_EQ(got.inner.name().toStdString(), c.expected.inner.name().toStdString());
    // Whatever the colours, the mark reaches 3:1 against the ground outside and the face inside.
    EXPECT_GE(shell::contrastOf(got.outer, c.ground), 3.0);
    EXPECT_GE(shell::contrastOf(got.inner, c.face), 3.0);
  }
  // The ratio itself: none between a colour and itself, 21 between black and white, the agenda
  // list's green against the blue the focus was drawn in before.
  EXPECT_DOUBLE_EQ(shell::contrastOf(green, green), 1.0);
  EXPECT_NEAR(shell::contrastOf(black, white), 21.0, 1e-9);
  EXPECT_NEAR(shell::contrastOf(QColor(48, 140, 198), green), 1.39, 0.01);
  EXPECT_NEAR(shell::contrastOf(QColor(48, 140, 198), lightBlue), 2.16, 0.01);
}

}  // namespace

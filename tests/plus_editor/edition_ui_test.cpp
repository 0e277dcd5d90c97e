// The Plus edition's UI as a module makes it: over an in-process instance
// that offers the Plus services the editor uses them (its size, the host's
// scale kept there); over none (a UI apart from its DSP) the editor keeps its
// size itself, starting at the offered size nearest the host's scale.
#include <gtest/gtest.h>

#include <memory>

#include "instance.h"
#include "orbivane_plus_editor.h"
#include "plus_layout.h"
#include "plus_ui.h"

namespace {

using pluslayout::kHeight;
using pluslayout::kWidth;
using pluslayout::scaled;

class NoLink : public contract::EditorLink {
 public:
  float parameter(int32_t) override { return 0.0f; }
  void beginEdit(int32_t) override {}
  void performEdit(int32_t, float) override {}
  void endEdit(int32_t) override {}
  bool takeChanged(int32_t) override { return false; }
  bool requestSize(int32_t, int32_t) override { return false; }
};

// An instance with the services and nothing else.
class ServicesInstance : public contract::Instance, public PlusServices {
 public:
  int32_t parameterCount() const override { return 0; }
  const contract::ParameterSpec& parameterSpec(int32_t) const override { return spec; }
  float parameter(int32_t) const override { return 0.0f; }
  void setParameter(int32_t, float) override {}
  void parameterText(int32_t, float, contract::TextForm, char*, size_t) const override {}
  bool parameterFromText(int32_t, const char*, float*) const override { return false; }
  bool takeChanged(int32_t) override { return false; }
  int32_t programCount() const override { return 0; }
  int32_t program() const override { return 0; }
  void setProgram(int32_t) override {}
  bool programName(int32_t, char*, size_t) const override { return false; }
  void setProgramName(const char*) override {}
  std::vector<uint8_t> saveState(contract::StateScope) override { return {}; }
  bool loadState(contract::StateScope, const void*, size_t) override { return false; }
  void prepare(double, int32_t) override {}
  void reset() override {}
  void process(const contract::ProcessBlock&) override {}

  int readMotion(uint64_t*, MotionPoint*, int) override { return 0; }
  double motionRate() override { return 0.0; }
  int editorScale() override { return percent; }
  void setEditorScale(int p) override { percent = p; }

  contract::ParameterSpec spec{};
  int percent = 200;
};

struct Size {
  int32_t width, height;
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

Size sizeOf(contract::Editor& editor) {
  Size s{};
  editor.size(&s.width, &s.height);
  return s;
}

TEST(PlusEditionUi, UsesTheInstancesServicesWhereItHasThem) {
  NoLink link;
  ServicesInstance instance;
  std::unique_ptr<contract::Editor> editor(kPlusUi.createEditor(&link, &instance, 0.0));
  ASSERT_TRUE(editor);
  EXPECT_EQ(sizeOf(*editor), (Size{scaled(kWidth, 200), scaled(kHeight, 200)}));
  instance.percent = 100;
  EXPECT_EQ(sizeOf(*editor), (Size{kWidth, kHeight}));
  EXPECT_TRUE(editor->setHostScale(1.4));
  EXPECT_EQ(instance.percent, 150);
  EXPECT_FALSE(editor->setHostScale(0.0));
  EXPECT_EQ(instance.percent, 150);

  // The host's scale given at creation goes to the instance too.
  editor.reset(kPlusUi.createEditor(&link, &instance, 2.2));
  EXPECT_EQ(instance.percent, 200);
  EXPECT_EQ(kPlusUi.createEditor(nullptr, &instance, 1.0), nullptr);
}

TEST(PlusEditionUi, WithoutAnInstanceKeepsItsOwnSize) {
  NoLink link;
  const struct {
    double hostScale;
    int percent;
  } kCases[] = {{0.0, 100}, {1.0, 100}, {1.3, 150}, {1.76, 200}, {9.0, 200}, {-1.0, 100}};
  for (const auto& c : kCases) {
    std::unique_ptr<contract::Editor> editor(kPlusUi.createEditor(&link, nullptr, c.hostScale));
    ASSERT_TRUE(editor);
    EXPECT_EQ(sizeOf(*editor), (Size{scaled(kWidth, c.percent), scaled(kHeight, c.percent)})) << c.hostScale;
  }
  std::unique_ptr<contract::Editor> editor(kPlusUi.createEditor(&link, nullptr, 1.0));
  EXPECT_TRUE(editor->setHostScale(2.0));
  EXPECT_EQ(sizeOf(*editor), (Size{scaled(kWidth, 200), scaled(kHeight, 200)}));
}

}  // namespace

// The layout helpers of the tubes: a connector stretched between two segments, and objects that
// take another's position once, chains settling in dependency order.
#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"
#include "transport/PositionInheritor.h"
#include "transport/TransportWorld.h"
#include "transport/TubeConnector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::Tube::PositionInheritor;
using Game::Tube::TubeConnector;
using platform::Vector3;

struct StretchCase {
  const char* name;
  bool vertical;
  Vector3 firstAt, secondAt;
  Vector3 scale;         // the connector's own
  float length, centre;  // expected picture length (local) and centre along the axis
};

class TubeConnectorTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(TubeConnectorTest, TheConnectorSpansTheGapBetweenItsSegmentsAFrameAfterStart) {
  const StretchCase& c = GetParam();
  testing_support::TestWorld world;
  platform::Engine& engine = world.Engine();
  platform::SceneObject& a = engine.CreateObject("First");
  a.GetTransform().SetPosition(c.firstAt + Vector3{-20, -20, 0});
  auto& first = transport_test::AddSprite(a, {1, 1});
  platform::SceneObject& b = engine.CreateObject("Second");
  b.GetTransform().SetPosition(c.secondAt);
  auto& second = transport_test::AddSprite(b, {1, 1});

  platform::SceneObject& object = engine.CreateObject("Connector");
  object.SetActive(false);
  object.GetTransform().SetLocalScale(c.scale);
  auto& picture = transport_test::AddSprite(object, {0.5f, 0.5f});
  auto& connector = object.AddComponent<TubeConnector>();
  connector.SetParts(&first, &second, c.vertical);
  object.SetActive(true);
  world.Step();
  // The segments are placed by their own layout in the first frame; the connector measures later.
  a.GetTransform().SetPosition(c.firstAt);
  EXPECT_FALSE(connector.IsConnected());
  world.Step(2);
  ASSERT_TRUE(connector.IsConnected());
  const platform::Vector2 size = picture.Size();
  const Vector3 p = object.GetTransform().Position();
  if (c.vertical) {
    EXPECT_FLOAT_EQ(size.y, c.length);
    EXPECT_FLOAT_EQ(size.x, 0.5f) << "the other side keeps its size";
    EXPECT_FLOAT_EQ(p.y, c.centre);
  } else {
    EXPECT_FLOAT_EQ(size.x, c.length);
    EXPECT_FLOAT_EQ(size.y, 0.5f);
    EXPECT_FLOAT_EQ(p.x, c.centre);
  }
}

INSTANTIATE_TEST_SUITE_P(Stretches, TubeConnectorTest,
                         ::testing::Values(
                             // first's top at -1.5, second's bottom at 2.5: 4 units, centred at 0.5
                             StretchCase{"Vertical", true, {0, -2, 0}, {0, 3, 0}, {1, 1, 1}, 4, 0.5f},
                             StretchCase{"VerticalScaled", true, {0, -2, 0}, {0, 3, 0}, {1, 2, 1}, 2, 0.5f},
                             // first's right edge at 1.5, second's left edge at 4.5
                             StretchCase{"Horizontal", false, {1, 0, 0}, {5, 0, 0}, {1, 1, 1}, 3, 3},
                             StretchCase{"HorizontalScaled", false, {1, 0, 0}, {5, 0, 0}, {0.5f, 1, 1}, 6, 3},
                             // overlapping segments: nothing to bridge, never a negative size
                             StretchCase{"Overlapping", true, {0, 0, 0}, {0, 0.5f, 0}, {1, 1, 1}, 0, 0.5f}),
                         [](const ::testing::TestParamInfo<StretchCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PositionInheritorTest, AChainSettlesInDependencyOrderEachLinkOnce) {
  testing_support::TestWorld world;
  platform::Engine& engine = world.Engine();
  platform::SceneObject& anchor = engine.CreateObject("Anchor");
  anchor.GetTransform().SetPosition({4, 5, 6});

  // Made in the reverse of their dependency order, so starting order alone would get it wrong.
  std::vector<platform::SceneObject*> objects;
  for (const char* name : {"C", "B", "A"}) {
    platform::SceneObject& o = engine.CreateObject(name);
    o.SetActive(false);
    o.GetTransform().SetPosition({-1, -2, -3});
    o.AddComponent<PositionInheritor>();
    objects.push_back(&o);
  }
  platform::SceneObject& c = *objects[0];
  platform::SceneObject& b = *objects[1];
  platform::SceneObject& a = *objects[2];
  a.GetComponent<PositionInheritor>()->SetTarget(&anchor, {1, 0, 0}, true, true, true);
  b.GetComponent<PositionInheritor>()->SetTarget(&a, {0, 1, 0}, true, false, false);  // x only
  c.GetComponent<PositionInheritor>()->SetTarget(&b, {0, 0, 0}, true, true, false);

  std::vector<std::string> order;
  for (platform::SceneObject* o : objects)
    o->GetComponent<PositionInheritor>()->PositionInherited.Subscribe([&order, o] { order.push_back(o->Name()); });
  for (platform::SceneObject* o : objects) o->SetActive(true);
  world.Step();
  // The anchor moves during the layout frame: what counts is where it is a frame later.
  anchor.GetTransform().SetPosition({10, 5, 6});
  EXPECT_TRUE(order.empty());
  world.Step(3);

  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
  const Vector3 pa = a.GetTransform().Position(), pb = b.GetTransform().Position(), pc = c.GetTransform().Position();
  EXPECT_FLOAT_EQ(pa.x, 11);
  EXPECT_FLOAT_EQ(pa.y, 5);
  EXPECT_FLOAT_EQ(pa.z, 6);
  EXPECT_FLOAT_EQ(pb.x, 11);
  EXPECT_FLOAT_EQ(pb.y, -1) << "own y plus the offset";
  EXPECT_FLOAT_EQ(pb.z, -3);
  EXPECT_FLOAT_EQ(pc.x, 11);
  EXPECT_FLOAT_EQ(pc.y, -1);
  EXPECT_FLOAT_EQ(pc.z, -3);

  anchor.GetTransform().SetPosition({0, 0, 0});
  world.Step(3);
  EXPECT_EQ(order.size(), 3u) << "each one once";
  EXPECT_FLOAT_EQ(a.GetTransform().Position().x, 11);
}

}  // namespace

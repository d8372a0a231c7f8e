// Mesh pictures: polygons filled with per-vertex shading, tinted by the material's "_Color".
#include "RenderTestScene.h"

#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace render_test;

TEST(RenderMesh, MaterialColorTintsTheVertexColours) {
  RenderScene scene;
  MeshRenderer& mesh = scene.Engine().CreateObject("Piece").AddComponent<MeshRenderer>();
  auto shape = std::make_shared<Mesh>();
  const Vector2 square[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const Color shades[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}};  // yellow
  // AddPolygon returns an empty string on success and a reason otherwise. The shades go with the
  // points one for one.
  ASSERT_EQ(shape->AddPolygon(square, shades), "");
  mesh.SetMesh(shape);
  scene.Frame();
  EXPECT_EQ(scene.At({0.3f, 0.3f}), Rgba({1, 1, 0, 1})) << "white material: the vertex colours";

  mesh.MutableMaterial().SetColor("_Color", {0, 1, 1, 1});  // cyan
  scene.Frame();
  // Colours multiply channel by channel: (1, 1, 0) times (0, 1, 1) leaves (0, 1, 0).
  EXPECT_EQ(scene.At({0.3f, 0.3f}), Rgba(Green)) << "yellow x cyan";
  EXPECT_EQ(mesh.GetMaterial().GetColor("_Color"), (Color{0, 1, 1, 1}));

  mesh.MutableMaterial().SetMainColor({1, 1, 1, 0});
  scene.Frame();
  EXPECT_EQ(scene.At({0.3f, 0.3f}), Rgba(Background)) << "alpha 0 hides it";
}

TEST(RenderMesh, ConcavePolygonLeavesItsNotchEmpty) {
  RenderScene scene;
  MeshRenderer& mesh = scene.Engine().CreateObject("L").AddComponent<MeshRenderer>();
  // An L: the square [0, 2] x [0, 2] without its top-right quarter, clockwise.
  const Vector2 outline[] = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  auto shape = std::make_shared<Mesh>();
  // Without shades the vertices count as white, so the material's red comes out unchanged below.
  ASSERT_EQ(shape->AddPolygon(outline), "");
  // Six corners make 6 - 2 = 4 triangles, with three indices each.
  EXPECT_EQ(shape->triangles.size(), 12u) << "four triangles";
  EXPECT_EQ(shape->Validate(), "");
  mesh.SetMesh(shape);
  mesh.MutableMaterial().SetMainColor(Red);
  scene.Frame();
  EXPECT_EQ(scene.At({0.5f, 1.5f}), Rgba(Red));
  EXPECT_EQ(scene.At({1.5f, 0.5f}), Rgba(Red));
  EXPECT_EQ(scene.At({0.5f, 0.5f}), Rgba(Red));
  // This point is inside the outline's bounding square but outside the L, so a fill that ignored
  // the inward corner at (1, 1) could show up here.
  EXPECT_EQ(scene.At({1.5f, 1.5f}), Rgba(Background)) << "the notch";
}

TEST(RenderMesh, BadPolygonsAreRefusedWithAReason) {
  Mesh mesh;
  const Vector2 two[] = {{0, 0}, {1, 0}};
  EXPECT_NE(mesh.AddPolygon(two), "");
  const Vector2 flat[] = {{0, 0}, {1, 0}, {2, 0}};
  EXPECT_NE(mesh.AddPolygon(flat), "");
  // The edges (0, 0)-(2, 2) and (2, 0)-(0, 2) cross at (1, 1).
  const Vector2 bowtie[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  EXPECT_NE(mesh.AddPolygon(bowtie), "");
  const Vector2 triangle[] = {{0, 0}, {1, 0}, {0, 1}};
  // One colour for three points: the counts must agree when shades are given.
  const Color oneColour[] = {Red};
  EXPECT_NE(mesh.AddPolygon(triangle, oneColour), "");
  EXPECT_TRUE(mesh.positions.empty()) << "a refused polygon leaves the mesh as it was";
}

TEST(RenderMesh, DesignerPolygonsBuildTheMeshAndTemplateCopiesKeepTheirOwnMaterial) {
  RenderScene scene;
  SceneObject& original = scene.Engine().CreateTemplate("Piece");
  MeshRenderer& source = original.AddComponent<MeshRenderer>();
  source.MutableMaterial().SetMainColor(Red);
  // The polygons field, filled as the scene loader fills it.
  const auto polygons = std::get<3>(MeshRenderer::Fields());
  ASSERT_EQ(polygons.name, "polygons");
  // Set on the template before it is copied, so both instances must build their mesh from the
  // copied polygons. The empty second list means no shades.
  source.*(polygons.member) = {MeshPolygon{{{-1, -1}, {1, -1}, {0, 1}}, {}}};

  SceneObject& a = scene.Engine().Instantiate(original);
  SceneObject& b = scene.Engine().Instantiate(original);
  a.GetTransform().SetPosition({-2, 0, 0});
  b.GetTransform().SetPosition({2, 0, 0});
  b.GetComponent<MeshRenderer>()->MutableMaterial().SetMainColor(Blue);
  scene.Frame();
  EXPECT_EQ(scene.At({-2, -0.5f}), Rgba(Red));
  EXPECT_EQ(scene.At({2, -0.5f}), Rgba(Blue)) << "changing one copy's colour leaves the others";
  // At y = 0.9 the triangle around x = -2 reaches only to about -1.95, while its bounding box goes
  // on to -1. The probe at -1.1 lies between the two.
  EXPECT_EQ(scene.At({-1.1f, 0.9f}), Rgba(Background)) << "a triangle, not a box";
  EXPECT_NEAR(a.GetComponent<MeshRenderer>()->WorldBounds().Width(), 2, 1e-5f);
}

}  // namespace
}  // namespace platform

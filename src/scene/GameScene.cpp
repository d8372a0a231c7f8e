/*
 * Builds the running game from an assets folder. Load fills a Registry through RegisterAll,
 * prepares lookups for sprite and clip names, then hands them to DesignerData::Load, which passes
 * the settings to a callback that sets up physics and sorting layers. The English texts follow,
 * then checks on the loaded objects and templates. The order matters: clips must be present before
 * their names are looked up, and sorting layers before CheckDrawables compares against them.
 * GameScene holds no state of its own; results land in objects reached through the engine.
 */
#include "scene/GameScene.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "core/DeleteAllData.h"
#include "core/GameSettings.h"
#include "core/MoneyManager.h"
#include "core/Preloader.h"
#include "core/RateWindow.h"
#include "host/AndroidAdHelper.h"
#include "host/LoadScene.h"
#include "host/MoveCameraAds.h"
#include "host/ObjectsEnablerOnAwake.h"
#include "host/ReciveAndroidMsgUtil.h"
#include "host/SendMsgAndroidUtil.h"
#include "pieces/BordersController.h"
#include "pieces/FunnelController.h"
#include "pieces/Piece.h"
#include "pieces/PieceSettings.h"
#include "pieces/PiecesController.h"
#include "platform/Texts.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiComponents.h"
#include "press/BgFlashMaker.h"
#include "press/PressController.h"
#include "press/PressManager.h"
#include "press/PressScaler.h"
#include "press/PressVariationsSettings.h"
#include "progression/BonusParticlesController.h"
#include "progression/BonusSettings.h"
#include "progression/BonusView.h"
#include "progression/BoosterDialog.h"
#include "progression/BoosterListItemMoney.h"
#include "progression/BoosterListItemRewarded.h"
#include "progression/BoostersSettings.h"
#include "progression/Boostmeter.h"
#include "progression/BoostmeterSettings.h"
#include "progression/ButtonsSettings.h"
#include "progression/EarningsDialog.h"
#include "progression/InGameTimeTracker.h"
#include "progression/LevelRow.h"
#include "progression/LevelsSettings.h"
#include "progression/OffersSettings.h"
#include "progression/OfflineTimeTracker.h"
#include "progression/PieceListItem.h"
#include "progression/PressTypeListItem.h"
#include "progression/RareOreRewardedListItem.h"
#include "progression/RarePieceListItem.h"
#include "progression/SmelterTypeListItem.h"
#include "progression/SmelterUpgrades.h"
#include "progression/TabsSettings.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"
#include "runtime/AlphaAnimatedImage.h"
#include "runtime/AlphaAnimatedMesh.h"
#include "runtime/AlphaAnimatedParticles.h"
#include "runtime/AlphaAnimatedSprite.h"
#include "runtime/AlphaAnimatedUiText.h"
#include "runtime/AlphaAnimatedWorldText.h"
#include "runtime/CollisionEvent.h"
#include "runtime/ColorAnimationHandler.h"
#include "runtime/CoroutineHandler.h"
#include "runtime/MaterialColorChanger.h"
#include "runtime/NoFog.h"
#include "runtime/Timer.h"
#include "runtime/TimerFill.h"
#include "runtime/TimerText.h"
#include "screens/CameraController.h"
#include "screens/CameraScaler.h"
#include "screens/CameraSettings.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreensManager.h"
#include "screens/TouchArea.h"
#include "transport/Bar.h"
#include "transport/Box.h"
#include "transport/Conveyor.h"
#include "transport/Gauge.h"
#include "transport/Lamp.h"
#include "transport/LockedScreenMessage.h"
#include "transport/PositionInheritor.h"
#include "transport/Smelter.h"
#include "transport/SmeltersController.h"
#include "transport/SmeltersScreenLockedSpriteController.h"
#include "transport/SmeltersSettings.h"
#include "transport/TubeConnector.h"
#include "transport/TubeController.h"
#include "transport/TubeNode.h"
#include "transport/TubeSettings.h"
#include "ui/BoosterIndicator.h"
#include "ui/BoosterIndicatorsManager.h"
#include "ui/BottomList/ButtonsRowController.h"
#include "ui/BottomList/SmelterButton.h"
#include "ui/BottomList/TabController.h"
#include "ui/BottomList/UpgradeButton.h"
#include "ui/BreakPanel.h"
#include "ui/BufferFullWarning.h"
#include "ui/ButtonSpriteSwapper.h"
#include "ui/FullscreenToggle.h"
#include "ui/LanguageToggle.h"
#include "ui/MoneyController.h"
#include "ui/OptionsPopUpMenu.h"
#include "ui/UIController.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace scene {
namespace {

// The physics world takes the designer's layer table (already checked by the loader).
void ApplyPhysics(platform::Engine& engine, const platform::PhysicsSetup& setup) {
  // Load reaches this from its settings callback, so the table comes from the settings just read;
  // ToLayerSetup turns the designer form into the one the physics world takes.
  platform::PhysicsWorld::Of(engine).GetLayers().Configure(setup.ToLayerSetup());
}

// Walks from the object up to its root and puts each name in front, so for Lamp under Smelter
// under Root the path grows from "/Lamp" to "/Smelter/Lamp" to "/Root/Smelter/Lamp". Siblings that
// share a name get the same path, so it suits messages, not lookup keys.
std::string PathOf(const platform::SceneObject& object) {
  std::string path;
  for (const platform::SceneObject* o = &object; o; o = o->Parent()) path = "/" + o->Name() + path;
  return path;
}

// Sorting-layer names are checked once the objects exist (sprite names are looked up as they are read).
void CheckDrawables(platform::Engine& engine, const std::string& sceneFile) {
  platform::RenderWorld& world = platform::RenderWorld::Of(engine);
  // Collects one line per unknown layer instead of throwing at the first, so a single run shows
  // the designer all of them.
  std::vector<std::string> lines;
  // A lambda can't call itself by name while its own type is being deduced, so it receives itself
  // as self. The explicit void return type is needed too, because the recursive call comes before
  // a return type could be deduced.
  auto visit = [&](auto& self, const platform::SceneObject& object) -> void {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      // The cast gives null for a component that isn't a Drawable. The type name for the message
      // is taken from the component, since the drawable pointer is only asked for its layer.
      const auto* drawable = dynamic_cast<const platform::Drawable*>(&object.ComponentAt(i));
      if (!drawable) continue;
      // A negative index means the name isn't in the layer table. A component type named
      // SpriteRenderer on /Root/Lamp with layer Front would give: scene.json: object /Root/Lamp:
      // SpriteRenderer: unknown sorting layer "Front", with the scene path as Load passed it.
      if (world.Layers().IndexOf(drawable->SortingLayer()) < 0)
        lines.push_back(fmt::format("{}: object {}: {}: unknown sorting layer \"{}\"", sceneFile, PathOf(object),
                                    object.ComponentAt(i).Type().name, drawable->SortingLayer()));
    }
    // Children come after the object's own components, so the lines follow the tree from parent to
    // child. The recursion goes as deep as the object tree.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) self(self, object.Child(i));
  };
  // Scene objects and templates are kept as separate trees, each with several possible roots, so
  // both need a walk. Without the second, a wrong layer name in a template would pass loading
  // unnoticed.
  for (std::size_t i = 0; i < engine.GetScene().RootCount(); ++i) visit(visit, engine.GetScene().Root(i));
  for (std::size_t i = 0; i < engine.Templates().RootCount(); ++i) visit(visit, engine.Templates().Root(i));
  // The exception takes over the whole list; with no lines collected the function simply returns.
  if (!lines.empty()) throw platform::DataError(std::move(lines));
}

}  // namespace

// The three groups use different calls because components, settings and list records are different
// kinds of type to the registry. A new type needs its include above and a line in the matching
// group, as Load gives DesignerData no other source of game types.
void GameScene::RegisterAll(platform::Registry& registry) {
  // Engine components.
  registry.AddComponent<platform::Camera>();
  registry.AddComponent<platform::AudioSource>();
  registry.AddComponent<platform::SpriteRenderer>();
  registry.AddComponent<platform::SpriteMask>();
  registry.AddComponent<platform::MeshRenderer>();
  registry.AddComponent<platform::ParticleEmitter>();
  registry.AddComponent<platform::WorldText>();
  registry.AddComponent<platform::PhysicsBody>();
  registry.AddComponent<platform::BoxCollider>();
  registry.AddComponent<platform::PolygonCollider>();
  // The UI types are added to the same registry by their own function, so a new platform UI
  // component belongs there and not in this list.
  platform::ui::RegisterUiComponents(registry);
  // Game components.
  registry.AddComponent<DeleteAllData>();
  registry.AddComponent<Game::MoneyManager>();
  registry.AddComponent<Utilities::Timer>();
  registry.AddComponent<Utilities::TimerText>();
  registry.AddComponent<Utilities::TimerFill>();
  registry.AddComponent<Utilities::CoroutineHandler>();
  registry.AddComponent<Game::CollisionEvent>();
  registry.AddComponent<Utilities::AlphaAnimation::ColorAnimationHandler>();
  registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedMesh>();
  registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedParticles>();
  registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedSprite>();
  registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedWorldText>();
  registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedImage>();
  registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedUiText>();
  registry.AddComponent<Utilities::MaterialColorChanger>();
  registry.AddComponent<Utilities::NoFog>();
  // CameraController listens to this component's button events: a press starts a drag state and a
  // release starts the coasting state.
  registry.AddComponent<Game::GameScreen::TouchArea>();
  registry.AddComponent<Game::GameScreen::GameScreenController>();
  // Announces the finished list of GameScreenController objects, from which CameraController picks
  // the reachable ones and works out how far it may travel.
  registry.AddComponent<Game::GameScreen::GameScreensManager>();
  // Game::Camera is a namespace, while platform::Camera at the top of the list is a class. This
  // controller's Fields() marks GameScreensManager, TouchArea and CameraSettings as Required, and
  // those types are registered in this function as well; UpgradeSettings lacks that mark.
  registry.AddComponent<Game::Camera::CameraController>();
  registry.AddComponent<Game::Camera::CameraScaler>();
  registry.AddComponent<Game::Pieces::Piece>();
  // Load also uses this type directly: its static CheckTemplates is the last step there.
  registry.AddComponent<Game::Pieces::PiecesController>();
  registry.AddComponent<Game::Pieces::FunnelController>();
  registry.AddComponent<Game::Pieces::BordersController>();
  registry.AddComponent<Game::Press::PressController>();
  registry.AddComponent<Game::Press::PressManager>();
  registry.AddComponent<Game::Press::BgFlashMaker>();
  registry.AddComponent<Game::Press::PressScaler>();
  // Names written without a namespace, like this one, are looked up from scene outwards, so a type
  // of the same name declared inside scene would be picked instead.
  registry.AddComponent<Conveyor>();
  registry.AddComponent<Game::Box>();
  registry.AddComponent<Game::Lamp>();
  registry.AddComponent<Game::Gauge>();
  registry.AddComponent<Game::Tube::TubeNode>();
  registry.AddComponent<Game::Tube::TubeController>();
  registry.AddComponent<Game::Tube::TubeConnector>();
  registry.AddComponent<Game::Tube::PositionInheritor>();
  registry.AddComponent<Game::Smelters::Smelter>();
  registry.AddComponent<Game::Smelters::SmeltersController>();
  registry.AddComponent<Game::Smelters::Bar>();
  registry.AddComponent<Game::Smelters::SmeltersScreenLockedSpriteController>();
  registry.AddComponent<Game::Smelters::LockedScreenMessage>();
  registry.AddComponent<UI::BufferFullWarning>();
  registry.AddComponent<UI::MoneyController>();
  registry.AddComponent<UI::BoosterIndicator>();
  registry.AddComponent<UI::BoosterIndicatorsManager>();
  registry.AddComponent<UI::BottomList::Buttons::UpgradeButton>();
  registry.AddComponent<UI::BottomList::Buttons::SmelterButton>();
  registry.AddComponent<UI::BottomList::TabController>();
  registry.AddComponent<UI::BottomList::Buttons::ButtonsRowController>();
  registry.AddComponent<UI::RateWindow>();
  registry.AddComponent<Game::Preloader>();
  registry.AddComponent<Game::Audio::SoundManager>();
  registry.AddComponent<Game::Audio::AudioSourceListener>();
  registry.AddComponent<SendMsgAndroidUtil>();
  registry.AddComponent<ReciveAndroidMsgUtil>();
  registry.AddComponent<LoadScene>();
  registry.AddComponent<MoveCameraAds>();
  registry.AddComponent<ObjectsEnablerOnAwake>();
  registry.AddComponent<Game::Advertisement::AndroidAdHelper>();
  registry.AddComponent<UI::BreakPanel>();
  registry.AddComponent<UI::OptionsPopUpMenu>();
  registry.AddComponent<Utilities::ButtonSpriteSwapper>();
  registry.AddComponent<UI::FullscreenToggle>();
  registry.AddComponent<UI::LanguageToggle>();
  registry.AddComponent<UI::EarningsDialog>();
  registry.AddComponent<UI::LevelRow>();
  registry.AddComponent<UI::Boosters::Boostmeter>();
  registry.AddComponent<UI::BoosterDialog>();
  registry.AddComponent<UI::BonusView>();
  registry.AddComponent<UI::BonusParticlesController>();
  registry.AddComponent<UI::InGameTimeTracker>();
  registry.AddComponent<Game::OfflineTimeTracker>();
  registry.AddComponent<UI::UIController>();
  // Settings assets.
  registry.AddSettings<platform::RenderSetup>();
  // The RenderSetup registered just above is the asset Load's callback searches for when it sets
  // the sorting layers.
  registry.AddSettings<GameSettings>();
  // Settings::UI::Tabs is a different namespace from the top-level UI that holds the components;
  // BoostmeterSettings further down lives in the latter, so the prefix can't be guessed from the
  // word Settings.
  registry.AddSettings<Settings::UI::Tabs::UpgradeSettings>();
  registry.AddSettings<Settings::UI::Tabs::ButtonsSettings>();
  registry.AddSettings<Settings::UI::Tabs::TabsSettings>();
  registry.AddSettings<Settings::UI::Tabs::SmelterUpgrades>();
  registry.AddSettings<Settings::UI::Tabs::BoostersSettings>();
  registry.AddSettings<Settings::UI::Tabs::OffersSettings>();
  // CameraController does nothing without this asset: it logs an error and leaves the camera where
  // it stands.
  registry.AddSettings<Game::Camera::CameraSettings>();
  registry.AddSettings<Settings::UI::Tabs::PressVariationsSettings>();
  registry.AddSettings<Game::Pieces::PieceSettings>();
  registry.AddSettings<platform::MaterialLibrary>();
  registry.AddSettings<Game::Audio::SoundSettings>();
  registry.AddSettings<Game::Tube::TubeSettings>();
  registry.AddSettings<Game::Smelters::SmeltersSettings>();
  registry.AddSettings<Game::LevelsSettings>();
  registry.AddSettings<UI::Boosters::BoostmeterSettings>();
  registry.AddSettings<Game::BonusSettings>();
  // Records of polymorphic lists.
  registry.AddRecord<UI::ListItems::UpgradeTypeListItem>();
  // Here Piece, Press and Smelter are nested namespaces, not the component classes with similar
  // names registered above, so the long prefixes have to be kept in full.
  registry.AddRecord<UI::ListItems::Upgrades::Piece::PieceListItem>();
  registry.AddRecord<UI::ListItems::Upgrades::Piece::RarePieceListItem>();
  registry.AddRecord<UI::ListItems::Upgrades::Piece::Press::PressTypeListItem>();
  registry.AddRecord<UI::ListItems::Upgrades::Piece::Smelter::SmelterTypeListItem>();
  registry.AddRecord<UI::ListItems::Booster::BoosterListItemRewarded>();
  registry.AddRecord<UI::ListItems::Booster::BoosterListItemMoney>();
  registry.AddRecord<UI::ListItems::RareOreRewardedListItem>();
}

// Runs as a chain in which a throw from any step skips the later ones. The registry is local and
// ends with the call, while the lookups and the callback refer to objects obtained from the
// engine.
void GameScene::Load(platform::Engine& engine, const std::filesystem::path& assetsDir) {
  platform::Registry registry;
  RegisterAll(registry);
  // Every sprite name of every file must be one of the loaded sprites, before anything wakes.
  platform::SpriteLookup sprites;
  // With no atlas loaded, the lookup stays default-constructed and sprite names go unchecked. The
  // atlas pointer is copied into the lambda, so the lookup doesn't depend on the variable declared
  // in this if.
  if (const platform::SpriteAtlas* atlas = platform::RenderWorld::Of(engine).Sprites())
    sprites = [atlas](std::string_view name) { return atlas->Find(name) != nullptr; };
  // The clips come first: every clip name of the settings and the scene is looked up in them.
  platform::AudioClips& clips = platform::AudioClips::Of(engine);
  // The folder is passed once as a path and once as text. generic_string uses forward slashes on
  // every platform, so the text form reads the same everywhere.
  clips.LoadFolder(assetsDir / "sounds", (assetsDir / "sounds").generic_string());
  // Wraps Find as a yes-or-no question, so the loader can check a name without handling clips
  // itself.
  const platform::AudioClipLookup audioClips = [&clips](std::string_view name) { return clips.Find(name) != nullptr; };
  // The layers are set in a callback because the settings become available only during this call.
  // CheckDrawables below reads the sorting layers, so the callback has to have run by the time the
  // call returns.
  platform::DesignerData::Load(
      engine, registry, assetsDir, assetsDir.generic_string(),
      [&engine](platform::SettingsStore& settings) {
        // The physics setup is fetched with Get and used without a test, whereas the render setup
        // may be absent: Find then gives null and the sorting layers keep what they had.
        ApplyPhysics(engine, settings.Get<platform::PhysicsSetup>());
        if (const auto* render = settings.Find<platform::RenderSetup>())
          platform::RenderWorld::Of(engine).Layers().Set(render->sortingLayers);
      },
      sprites, audioClips);
  // The English texts: designer data like the rest, checked whole before anything runs.
  const std::filesystem::path english = assetsDir / "texts" / "en.json";
  // LoadTable finishes before SetEnglish receives its result, so a table that fails to load leaves
  // the current English texts in place.
  platform::Texts::Of(engine).SetEnglish(platform::Texts::LoadTable(english, english.generic_string()));
  // Needs both the loaded objects and the sorting layers set in the callback above. The path is
  // only a label for the messages; the file isn't read again here.
  CheckDrawables(engine, (assetsDir / "scene.json").generic_string());
  // Reached only when every sorting layer is known, since CheckDrawables throws otherwise;
  // template problems can therefore first show up after layer names have been corrected.
  Game::Pieces::PiecesController::CheckTemplates(engine, (assetsDir / "scene.json").generic_string());
}

}  // namespace scene

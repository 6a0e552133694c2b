// A play scene on the stage over a fixture database.
#include "StagedLevel.h"

#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/Weapon.h"

#include "engine/render/sdl/SdlRenderer.h"

#include <filesystem>

namespace game_test {

std::vector<FixtureRow> rowsOf(FixtureRow (*maker)(int))
{
    std::vector<FixtureRow> rows;
    for (int n = 1; n <= 50; ++n) {
        rows.push_back(maker(n));
    }
    return rows;
}

void StagedLevel::SetUp()
{
    GameTest::SetUp();
    useLaunchDirectories();
    m_rows = rowsOf(singleRow);
    Weapon::resetSharedValues();

    // The loadout that start-up stores on a first run, with some throws in stock.
    Utility::setChar(1);
    Utility::setCharFace(3);
    Utility::setWeaponTypeInHand(20);
    Utility::setWeaponTypeThrow(4);
    for (int kind = 1; kind <= 4; ++kind) {
        Utility::setThrowWeaponCount(5, kind);
    }
    Utility::setBg(1);
}

GameLayer* StagedLevel::stage(float width, float height)
{
    FixtureDatabase database;
    database.levelInfo = std::make_pair(std::string("1"), std::string("0"));
    database.levels = {FixtureLevel{1, m_rows}};
    database.write(packagePath("db_bio.sqlite"));
    // A level staged again in the same test gets a copy of the new package, not the one made before.
    std::filesystem::remove(writable() / "db_bio.sqlite");
    Utility::dbName = "db_bio.sqlite";
    Utility::currentGameType = 2;
    Utility::setDefaultLevel(1);

    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(width, height);
    const engine::Size size(width, height);
    director->setRenderer(engine::SdlRenderer::createHeadless(size, size));
    director->runWithScene(GameScene::create());
    director->mainLoop(0.0f);
    engine::Node* scene = director->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) {
        ADD_FAILURE() << "the play scene has no game layer";
        return nullptr;
    }
    auto* layer = dynamic_cast<GameLayer*>(scene->getChildren().front());
    EXPECT_NE(layer, nullptr);
    return layer;
}

void StagedLevel::step(float seconds)
{
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
        engine::Director::getInstance()->mainLoop(kDt);
    }
}

bool StagedLevel::runUntilPlatesPlaced(GameLayer* layer)
{
    for (int i = 0; i < 640; ++i) {
        if (layer->isThrowReady()) {
            return true;
        }
        engine::Director::getInstance()->mainLoop(kDt);
    }
    return layer->isThrowReady();
}

} // namespace game_test

// The characters that wear the nimlet body: the god and the five rangers get the bone
// tree and their own looks from the factory; the god's template hovers without walking;
// the minigame bodies are placed and tagged; a name without looks only logs.
#include <gtest/gtest.h>

#include "pet/freewalk.h"
#include "pet/nimlet_manager.h"
#include "pet/pet_fixture.h"
#include "platform/assets/assets.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace {
using nimlet::FollowObj;
using nimlet::NimletManager;
using platform::GameObject;
using platform::Transform;

const char* kWandPath = "metarig/hips/spine/shoulder.R/upper_arm.R/forearm.R/hand";

class CharacterTest : public pet_test::PetTest {
 protected:
  void SetUp() override {
    PetTest::SetUp();
    platform::Renderer::Init(true);
    platform::Physics::Install();
    manager = &GameObject::Create("NimletManager").AddComponent<NimletManager>();
    model = &NimletManager::BuildNimletModel();
  }
  static std::shared_ptr<platform::Texture> BodyTexture(GameObject& o) {
    Transform* body = o.transform().Find("BODY");
    auto* r = body ? body->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
    return r ? r->material().mainTexture : nullptr;
  }
  NimletManager* manager = nullptr;
  GameObject* model = nullptr;
};

TEST_F(CharacterTest, GodAndRangersWearTheBodyWithTheirOwnLooks) {
  struct Case {
    const char* name;  // as the games ask for it
    const char* look;  // its folder
  };
  const Case cases[] = {{"God", "God"},
                        {"god", "God"},
                        {"MofuRangerRed", "MofuRangerRed"},
                        {"MofuRangerBlue", "MofuRangerBlue"},
                        {"MofuRangerYellow", "MofuRangerYellow"},
                        {"MofuRangerGreen", "MofuRangerGreen"},
                        {"MofuRangerPink", "MofuRangerPink"}};
  std::shared_ptr<platform::Texture> seen[7];
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(NimletManager::HasLooks(c.name));
    GameObject& n = manager->CreateNimlet(c.name, *model, 1);
    EXPECT_EQ(n.name(), c.name);
    ASSERT_TRUE(n.transform().Find("metarig/hips/spine/neck/head/nose"));
    auto tex = BodyTexture(n);
    EXPECT_EQ(tex, platform::LoadTexture(std::string("Prefab/Nimlet/") + c.look + "/tex"));
    seen[i++] = tex;
    FollowObj* f = n.GetComponent<FollowObj>();
    ASSERT_TRUE(f->headObj);
    ASSERT_TRUE(f->bodyObj);
    EXPECT_EQ(f->headObj->transform().parent(), n.transform().Find("metarig/hips/spine/neck/head"));
    const bool god = std::string(c.look) == "God";
    if (god) {
      // His own little wings, the wand in his hand, the glowing halo over his head.
      ASSERT_TRUE(f->wingObj);
      EXPECT_TRUE(f->wingObj->transform().Find("Wing"));
      EXPECT_EQ(n.transform().Find(kWandPath), &f->handObj->transform());
      EXPECT_TRUE(f->headObj->transform().Find("Halo"));
    } else {
      // The helmet's see-through visor keeps its own material: the kind texture goes on the shell.
      Transform* visor = f->headObj->transform().Find("Visor");
      ASSERT_TRUE(visor);
      auto* shell = f->headObj->transform().Find("Model")->gameObject().GetComponent<platform::MeshRenderer>();
      EXPECT_EQ(shell->material().mainTexture, tex);
      EXPECT_EQ(visor->gameObject().GetComponent<platform::MeshRenderer>()->sharedMaterial->blend,
                platform::BlendMode::AlphaBlend);
      EXPECT_FALSE(f->handObj);
    }
  }
  EXPECT_EQ(seen[0], seen[1]);  // "god" is the God
  for (int a = 1; a < 7; ++a)
    for (int b = a + 1; b < 7; ++b) EXPECT_NE(seen[a], seen[b]) << a << " " << b;
}

TEST_F(CharacterTest, GodTemplateFloatsDownAndHoversWithoutWalking) {
  GameObject& tmpl = NimletManager::BuildGodModel();
  EXPECT_FALSE(tmpl.activeSelf());
  EXPECT_FALSE(tmpl.GetComponent<FollowObj>());
  EXPECT_FALSE(tmpl.GetComponent<platform::CharacterController>());
  EXPECT_TRUE(tmpl.transform().Find(kWandPath));
  EXPECT_TRUE(tmpl.transform().Find("BODY/Cloud"));
  EXPECT_EQ(BodyTexture(tmpl), platform::LoadTexture("Prefab/Nimlet/God/tex"));

  GameObject& god = GameObject::Instantiate(tmpl);
  god.transform().SetPosition({1, 2, 3});
  god.SetActive(true);
  auto* anim = god.GetComponent<platform::Animator>();
  ASSERT_TRUE(anim);
  Frames(3);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "GodAppear");
  // He comes from above: the body starts high over his spot and ends on it.
  const float start = god.transform().Find("BODY")->localPosition().y;
  EXPECT_GT(start, 1.0f);
  Frames(120);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "GodFloat");
  EXPECT_LT(std::abs(god.transform().Find("BODY")->localPosition().y), 0.1f);
  Frames(240);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "GodFloat");
  EXPECT_EQ(god.transform().position(), glm::vec3(1, 2, 3));  // no root motion
}

TEST_F(CharacterTest, MinigameBodiesArePlacedAndTagged) {
  dm->myNimletCodeName = "Bee";
  for (int i = 0; i < 10; ++i) {
    glm::vec3 runner = manager->CreateEscapeGameNimlet("god", *model, 1).transform().localPosition();
    EXPECT_TRUE(runner.x >= -3 && runner.x <= 3 && runner.z >= -1 && runner.z <= 3) << runner.x << " " << runner.z;
    EXPECT_FLOAT_EQ(runner.y, 0.5f);
    GameObject& chaser = manager->CreateEscapeGameNimlet("MofuRangerBlue", *model, 0.5f);
    EXPECT_LE(std::abs(chaser.transform().localPosition().x), 3.0f);
    EXPECT_FLOAT_EQ(chaser.transform().localScale().x, 0.5f);
    EXPECT_EQ(chaser.tag(), "Nimlet");
  }

  manager->randomPos = {{1, 0, 2}, {-3, 0, 4}};
  GameObject& hider = manager->CreateHideAndSeekGameNimlet("MofuRangerPink", *model, 0.5f, 1);
  EXPECT_EQ(hider.transform().localPosition(), glm::vec3(-3, 0, 4));
  EXPECT_EQ(hider.tag(), "HideNimlet");
  for (Transform* c : hider.transform().children()) EXPECT_EQ(c->gameObject().tag(), "HideNimlet") << c->gameObject().name();
  EXPECT_FALSE(hider.GetComponent<nimlet::freewalk>()->enabled());
  EXPECT_EQ(BodyTexture(hider), platform::LoadTexture("Prefab/Nimlet/MofuRangerPink/tex"));
  // A hiding place the scene does not have: logged, the body stands at the origin.
  GameObject& lost = manager->CreateHideAndSeekGameNimlet("MofuRangerRed", *model, 0.5f, 7);
  EXPECT_EQ(lost.transform().localPosition(), glm::vec3(0));
  EXPECT_EQ(CountLogs("隠れ場所 7"), 1);
}

TEST_F(CharacterTest, MissingLooksAnswerNotFoundAndTheBodyStaysUsable) {
  EXPECT_FALSE(NimletManager::HasLooks("MofuRangerPurple"));
  GameObject& n = manager->CreateNimlet("MofuRangerPurple", *model, 1);
  EXPECT_EQ(CountLogs("Prefab/Nimlet/MofuRangerPurple/texという名前のファイルは存在しません"), 1);
  FollowObj* f = n.GetComponent<FollowObj>();
  EXPECT_FALSE(f->headObj);
  EXPECT_TRUE(f->wingObj);  // the shared wing all the same
  EXPECT_TRUE(BodyTexture(n));  // the body's own default
  Frames(5);
  EXPECT_TRUE(n.activeSelf());
}

}  // namespace

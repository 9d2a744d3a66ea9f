// The object pool's copies and its refusal of a count below 1, swipes read
// from the frame's touches at and just past the minimum distance, and the
// picture tools: slices, quarter turns, and threaded scaling compared pixel for
// pixel with a plain single-threaded scaling written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "widgets/ObjectPool.h"
#include "widgets/SwipeControls.h"
#include "widgets/TextureManager.h"

namespace halden {
namespace {

using Direction = SwipeControls::SwipeDirection;

// ---- ObjectPool

class Bubble : public engine::Component {};

// The pool sits on a node of its own in a fresh scene, so the child count of that node tells how
// many copies the pool has made so far in the test.
class ObjectPoolTest : public ::testing::Test {
  protected:
    ObjectPoolTest() {
        pool = &scene.Root().CreateChild("Pool").AddComponent<ObjectPool>();
        pool->prefab = Copy("Bubble");
        scene.RunFrames(1);
    }
    // Every template made here carries a bare Bubble, so only the node's name tells a "Card" from
    // a "Bubble". The lambda names its return type because a deduced one would drop the reference
    // and return a Bubble by value.
    static engine::Template<engine::Component> Copy(const std::string& name) {
        return engine::Template<engine::Component>(
            name,
            [](engine::Node& root) -> engine::Component& { return root.AddComponent<Bubble>(); });
    }

    engine::Scene scene;
    ObjectPool* pool = nullptr;
};

// Two copies are queued and three are asked for, so the call has to empty the queue and make the
// third itself. What follows then starts from an empty queue with three copies in use.
TEST_F(ObjectPoolTest, HandsOutOldestFirstActiveAndMakesWhatIsMissing) {
    pool->CreateObjectToPool(2);
    ASSERT_EQ(pool->prefabPool.size(), 2u);
    // Read before the hand-out, because GetSomePrefabs takes the entry out of the queue and its
    // order could not be checked afterwards.
    engine::Component* oldest = pool->prefabPool.front().Get();
    EXPECT_TRUE(pool->CheckIfPoolHaveEnoughPrefabs(2));
    EXPECT_FALSE(pool->CheckIfPoolHaveEnoughPrefabs(3));

    const std::vector<engine::Component*> three = pool->GetSomePrefabs(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], oldest);
    for (engine::Component* copy : three) {
        EXPECT_TRUE(copy->GetNode().ActiveSelf());
        EXPECT_EQ(copy->GetNode().Parent(), &pool->GetNode());
    }
    EXPECT_FALSE(pool->CheckIfPoolIsNotEmpty());

    // The returned copy is now the only one queued, so the next GetPrefab must give back this same
    // object, switched on again, instead of a new one.
    pool->ReturnPrefabToPool(*three[1]);
    EXPECT_FALSE(three[1]->GetNode().ActiveSelf());
    EXPECT_EQ(&pool->GetPrefab(), three[1]);
    EXPECT_TRUE(three[1]->GetNode().ActiveSelf());

    // A new template for later copies; an empty pool makes one of it.
    pool->SetNewPrefab(Copy("Card"));
    EXPECT_EQ(pool->GetPrefab().GetNode().Name(), "Card");
    // Three bubbles and one card: copies stay under the pool while in use, and returning and
    // reusing three[1] added no child.
    EXPECT_EQ(pool->GetNode().ChildCount(), 4u);
}

// One copy is queued first, so a call that took or made anything before it checked the number
// would show in the counts.
TEST_F(ObjectPoolTest, ACountBelowOneFailsWithItsMessageAndChangesNothing) {
    pool->CreateObjectToPool(1);
    for (int number : {0, -3}) {
        try {
            pool->GetSomePrefabs(number);
            // Reached only when the call returns normally. Without this line a number that was
            // accepted would skip the catch block and the message would go unchecked.
            ADD_FAILURE() << number << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(),
                         "ObjectPool.GetSomePrefabs number needs to be greater than 0");
        }
        EXPECT_EQ(pool->prefabPool.size(), 1u);
        EXPECT_EQ(pool->GetNode().ChildCount(), 1u);
    }
}

// The doomed copy is at the front and would be the next one out by age, so the pool has to pass
// over it to reach the survivor.
TEST_F(ObjectPoolTest, ACopyDestroyedWhileQueuedIsNotHandedOut) {
    pool->CreateObjectToPool(2);
    engine::Component* doomed = pool->prefabPool.front().Get();
    engine::Component* survivor = pool->prefabPool.back().Get();
    scene.Destroy(doomed->GetNode());
    // Lets the destruction finish, so the queue entry refers to a copy that is gone and not just
    // marked for removal.
    scene.RunFrames(1);
    EXPECT_EQ(&pool->GetPrefab(), survivor);
}

// ---- SwipeControls

class SwipeControlsTest : public ::testing::Test {
  protected:
    // OnSwipe is static and outlives the fixture, while the handler writes to this fixture's own
    // list. The id is kept so that the destructor can remove the handler; left in place, it would
    // be called by the next test's swipes with a dangling pointer.
    SwipeControlsTest() {
        swipes = &scene.Root().CreateChild("Swipes").AddComponent<SwipeControls>();
        subscription = SwipeControls::OnSwipe.Add(
            [this](const SwipeControls::SwipeData& data) { seen.push_back(data); });
        scene.RunFrames(1);
    }
    ~SwipeControlsTest() override { SwipeControls::OnSwipe.Remove(subscription); }

    // Runs a frame for each event, so the component sees every phase in a frame of its own and not
    // several at once.
    void Finger(engine::PointerPhase phase, engine::Vector2 at) {
        scene.GetInput().QueuePointer({0, phase, at});
        scene.RunFrames(1);
    }
    // The lift comes at the point of the last move. By default the swipe is read on the move and
    // the lift adds none; with detectSwipeOnlyAfterRelease set, the lift is what brings it.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        Finger(engine::PointerPhase::Down, from);
        Finger(engine::PointerPhase::Move, to);
        Finger(engine::PointerPhase::Up, to);
    }

    engine::Scene scene;
    SwipeControls* swipes = nullptr;
    platform::ObserverList<const SwipeControls::SwipeData&>::Id subscription = 0;
    std::vector<SwipeControls::SwipeData> seen;
};

// Each case compares the whole list of directions, so a second swipe from the same drag fails as
// surely as a missing one. In the last case 10 across and 40 down give Down, as the larger
// distance decides.
TEST_F(SwipeControlsTest, TheMinimumDistanceIsExceededNotMetAndTiesAreHorizontal) {
    struct Case {
        engine::Vector2 to;  // from (500, 1000)
        std::vector<Direction> expected;
    };
    const Case cases[] = {
        {{500, 980}, {}},                  // exactly 20 up
        {{500, 979}, {Direction::Up}},     // one more
        {{500, 1021}, {Direction::Down}},  // screen points count downwards
        {{479, 1000}, {Direction::Left}},
        {{530, 970}, {Direction::Right}},  // 30 and 30: horizontal
        {{510, 1040}, {Direction::Down}},
    };
    for (const Case& c : cases) {
        seen.clear();
        Drag({500, 1000}, c.to);
        std::vector<Direction> directions;
        for (const auto& data : seen) {
            directions.push_back(data.direction);
        }
        EXPECT_EQ(directions, c.expected) << c.to.x << "," << c.to.y;
    }
    ASSERT_FALSE(seen.empty());
    // The list is cleared for every case, so this is the swipe of the last one. The start position
    // is where the finger is now and the end position is where it came from, the reverse of what
    // the names suggest.
    EXPECT_EQ(seen[0].startPosition, (engine::Vector2{510, 1040}));
    EXPECT_EQ(seen[0].endPosition, (engine::Vector2{500, 1000}));
}

// The distance counts from the last swipe, not from the touch: 100 to 130 swipes, 145 is only 15
// further on, and 175 is 45 past 130 and swipes again. The lift at 175 has moved nothing since,
// which leaves two.
TEST_F(SwipeControlsTest, ALongDragSwipesFromThePreviousSwipeAndReleaseOnlyWaitsForTheLift) {
    Finger(engine::PointerPhase::Down, {100, 1000});
    Finger(engine::PointerPhase::Move, {130, 1000});
    Finger(engine::PointerPhase::Move, {145, 1000});  // 15 past the last swipe
    Finger(engine::PointerPhase::Move, {175, 1000});
    Finger(engine::PointerPhase::Up, {175, 1000});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].endPosition, (engine::Vector2{130, 1000}));

    seen.clear();
    // The flags set from here on stay set for the rest of the test, so the vertical drag below is
    // also read only at its lift.
    swipes->detectSwipeOnlyAfterRelease = true;
    Finger(engine::PointerPhase::Down, {100, 1000});
    Finger(engine::PointerPhase::Move, {100, 900});
    EXPECT_TRUE(seen.empty());
    Finger(engine::PointerPhase::Up, {100, 900});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].direction, Direction::Up);

    seen.clear();
    // With 100 across and 30 up the drag would otherwise count as horizontal. The flag leaves the
    // sideways part out, and the 30 still exceeds the minimum of 20.
    swipes->detectSwipeOnlyVertically = true;
    Drag({100, 1000}, {200, 970});  // mostly sideways, yet 30 vertical
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].direction, Direction::Up);
}

// ---- TextureManager

Texture2D Picture(int width, int height) {
    Texture2D picture{width, height, PixelBytes(static_cast<size_t>(width * height) * 4)};
    for (size_t i = 0; i < picture.rgba.size(); ++i) {
        // Gives neighbouring pixels different bytes, so a shifted or swapped pixel shows. Byte 7
        // is 7 * 37 + 1 * 11 = 270, stored as 14.
        picture.rgba[i] = static_cast<std::uint8_t>((i * 37 + i / 7 * 11) % 256);
    }
    return picture;
}

// The stored pixel (x, row from the top).
std::vector<std::uint8_t> Pixel(const Texture2D& t, int x, int y) {
    // Four bytes to a pixel, rows stored from the top: in a picture 3 wide, pixel (2, 0) starts at
    // byte 8 and pixel (0, 1) at byte 12.
    const auto at =
        (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
    return {t.rgba.begin() + static_cast<long>(at), t.rgba.begin() + static_cast<long>(at) + 4};
}

// One thread, no shared code with the class: pixels read from the bottom row
// up as floats, the same rules, written back rounded.
Texture2D ReferenceScale(const Texture2D& in, int width, int height, bool bilinear) {
    const int sw = in.width, sh = in.height;
    // Reads one channel as 0 to 1, with yUp counted from the bottom row. Both coordinates stop at
    // the last pixel, which a source one pixel wide or high needs, since blending also asks for
    // the neighbour at 1.
    auto channel = [&](int x, int yUp, int c) {
        x = std::min(x, sw - 1);
        yUp = std::min(yUp, sh - 1);
        return in.rgba[(static_cast<size_t>(sh - 1 - yUp) * static_cast<size_t>(sw) +
                        static_cast<size_t>(x)) *
                           4 +
                       static_cast<size_t>(c)] /
               255.0f;
    };
    // Blending spreads the steps over the gaps between pixels, plain picking over the pixels
    // themselves. From 64 to 32 wide the step is 63 / 32 = 1.96875 when blending and 2 when
    // picking.
    const float rx = bilinear ? static_cast<float>(sw - 1) / static_cast<float>(width)
                              : static_cast<float>(sw) / static_cast<float>(width);
    const float ry = bilinear ? static_cast<float>(sh - 1) / static_cast<float>(height)
                              : static_cast<float>(sh) / static_cast<float>(height);
    Texture2D out{width, height, PixelBytes(static_cast<size_t>(width * height) * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                float v = 0;
                if (bilinear) {
                    // Blends along x in the two rows around the point, then between the rows. With
                    // a step of 1.96875, column 1 lies at 1.96875, so x0 is 1 and t is 0.96875.
                    const float fy = static_cast<float>(y) * ry, fx = static_cast<float>(x) * rx;
                    const int y0 = static_cast<int>(std::floor(fy)),
                              x0 = static_cast<int>(std::floor(fx));
                    const float t = fx - static_cast<float>(x0);
                    const float a =
                        channel(x0, y0, c) + (channel(x0 + 1, y0, c) - channel(x0, y0, c)) * t;
                    const float b = channel(x0, y0 + 1, c) +
                                    (channel(x0 + 1, y0 + 1, c) - channel(x0, y0 + 1, c)) * t;
                    v = a + (b - a) * (fy - static_cast<float>(y0));
                } else {
                    const int row = static_cast<int>(static_cast<float>(y) * ry);
                    // The column is cut to a whole number only after the row's start is added, in
                    // float, and the index is then split again. From 17 to 40 wide, column 3 of
                    // row 0 gives 3 * 0.425 = 1.275 and so source pixel 1.
                    const auto index =
                        static_cast<int>(static_cast<float>(row * sw) + static_cast<float>(x) * rx);
                    v = channel(index % sw, index / sw, c);
                }
                // Turns the row over again, as y counts from the bottom here while the bytes are
                // stored from the top.
                out.rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                          static_cast<size_t>(x)) *
                             4 +
                         static_cast<size_t>(c)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return out;
}

// Expected cuts of a picture into pieces for a number of cores. For 20 rows on 4 cores the sizes
// fit an eighth of the rows left, rounded up: 20 gives 3, 17 gives 3, then 14, 12 and 10 give 2
// each, and the last 8 go one by one.
TEST(TextureManagerTest, PiecesCoverEveryRowOnceLargestFirstDownToOneRow) {
    struct Case {
        int width, height, cores;
        size_t count;
        int firstRows;
    };
    const Case cases[] = {
        {540, 960, 15, 120, 32},    // a thirtieth of the rows left each time
        {2160, 3840, 15, 216, 30},  // 30 rows of 8640 bytes fill 256 KiB
        {2160, 3840, 1, 1, 3840},   // one thread: one piece, no row blended twice
        {100, 7, 8, 7, 1},          // fewer rows than cores: one row each
        {4000, 6, 15, 6, 1},        //
        {70000, 2000, 2, 2000, 1},  // a row above 256 KiB is still a piece
        {100, 20, 4, 13, 3},        // 3, 3, 2, 2, 2, then eight single rows
    };
    for (const Case& c : cases) {
        const auto pieces = TextureManager::Pieces(c.width, c.height, c.cores);
        // Stops here on a wrong count, so front() and back() below are never called on an empty
        // list.
        ASSERT_EQ(pieces.size(), c.count) << c.width << "x" << c.height << " on " << c.cores;
        EXPECT_EQ(pieces.front().end - pieces.front().start, c.firstRows);
        EXPECT_EQ(pieces.back().end - pieces.back().start, c.cores > 1 ? 1 : c.height);
        // Each piece must start where the one before ended and the last must end at the height,
        // which rules out gaps and overlaps. No piece may be larger than the one before it.
        int next = 0, last = pieces.front().end - pieces.front().start;
        for (const TextureManager::ThreadData& piece : pieces) {
            EXPECT_EQ(piece.start, next);
            EXPECT_GT(piece.end, piece.start);
            EXPECT_LE(piece.end - piece.start, last) << "from row " << piece.start;
            last = piece.end - piece.start;
            next = piece.end;
        }
        EXPECT_EQ(next, c.height);
    }
}

TEST(TextureManagerTest, ScaledPixelsEqualASingleThreadedReference) {
    struct Case {
        int sw, sh, w, h;
        bool bilinear;
    };
    // Covers shrinking, enlarging and mixed scaling in both modes. The sources 1 wide and 1 high
    // have no second pixel to blend with in that direction.
    const Case cases[] = {{64, 48, 32, 24, true}, {64, 48, 150, 97, true}, {64, 48, 31, 23, false},
                          {17, 5, 40, 3, false},  {1, 9, 4, 2, true},      {33, 1, 7, 5, true}};
    for (const Case& c : cases) {
        const Texture2D source = Picture(c.sw, c.sh);
        Texture2D scaled = source;
        TextureManager::ThreadedScale(scaled, c.w, c.h, c.bilinear);
        const Texture2D reference = ReferenceScale(source, c.w, c.h, c.bilinear);
        EXPECT_EQ(scaled.width, c.w);
        EXPECT_EQ(scaled.height, c.h);
        EXPECT_TRUE(scaled.rgba == reference.rgba)
            << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h;
        // The result must not depend on how the rows are shared out, so one core and seven must
        // give the same bytes as the reference.
        for (int cores : {1, 7}) {
            Texture2D sliced = source;
            TextureManager::ScaleOn(sliced, c.w, c.h, c.bilinear, cores);
            EXPECT_TRUE(sliced.rgba == reference.rgba) << cores << " cores";
        }
    }
    Texture2D empty = Picture(4, 4);
    // A width of 0 must be refused before the picture is touched: it still has its old width after
    // the throw.
    EXPECT_THROW(TextureManager::ThreadedScale(empty, 0, 3, true), std::invalid_argument);
    EXPECT_EQ(empty.width, 4);
}

// The two jobs differ in source, target size and mode, so anything shared between the calls would
// spoil at least one result. Several rounds give the threads different chances to overlap.
TEST(TextureManagerTest, TwoScalingsAtOnceOnTwoThreadsBothGiveTheirOwnResult) {
    const Texture2D a = Picture(300, 200), b = Picture(120, 400);
    const Texture2D expectA = ReferenceScale(a, 150, 100, true);
    const Texture2D expectB = ReferenceScale(b, 240, 800, false);
    for (int round = 0; round < 5; ++round) {
        Texture2D gotA = a, gotB = b;
        std::thread other([&] { TextureManager::ThreadedScale(gotB, 240, 800, false); });
        TextureManager::ThreadedScale(gotA, 150, 100, true);
        // Must come before the assertions: a failed ASSERT returns from the test, and destroying a
        // thread that is not joined ends the program.
        other.join();
        ASSERT_TRUE(gotA.rgba == expectA.rgba) << round;
        ASSERT_TRUE(gotB.rgba == expectB.rgba) << round;
    }
}

TEST(TextureManagerTest, ResizeFitsTheBoxAndRotationTurnsByQuarters) {
    TextureSprite sprite{Picture(40, 20), {0.5f, 0.5f}, 100};
    // The box allows factors of 100 / 40 = 2.5 and 30 / 20 = 1.5, and the smaller keeps the
    // proportions. The sprite passed in is itself resized, and the returned one holds the same
    // pixels.
    const TextureSprite fitted = TextureManager::Resize(sprite, 100, 30);
    EXPECT_EQ(sprite.texture.width, 60);  // 1.5 × 40: the height binds
    EXPECT_EQ(sprite.texture.height, 30);
    EXPECT_EQ(fitted.pivot, (engine::Vector2{0, 0}));
    EXPECT_TRUE(fitted.texture.rgba == sprite.texture.rgba);

    // The six pixels of this picture all differ in their first byte, so a corner that lands in the
    // wrong place is noticed.
    const TextureSprite source{Picture(3, 2), {0.5f, 0.5f}, 100};
    const Texture2D& s = source.texture;
    // Rows from the top: stored (x, y) of a W × H picture.
    const TextureSprite left = TextureManager::RotateTexture(source, 90);
    ASSERT_EQ(left.texture.width, 2);
    ASSERT_EQ(left.texture.height, 3);
    EXPECT_EQ(Pixel(left.texture, 0, 0), Pixel(s, 2, 0));  // the top-right corner goes top-left
    EXPECT_EQ(Pixel(left.texture, 1, 2), Pixel(s, 0, 1));  // bottom-left goes bottom-right
    const TextureSprite right = TextureManager::RotateTexture(source, 270);
    EXPECT_EQ(Pixel(right.texture, 0, 0), Pixel(s, 0, 1));  // bottom-left goes top-left
    EXPECT_EQ(Pixel(right.texture, 1, 2), Pixel(s, 2, 0));
    const TextureSprite half = TextureManager::RotateTexture(source, 180);
    EXPECT_EQ(Pixel(half.texture, 0, 0), Pixel(s, 2, 1));
    EXPECT_EQ(half.texture.width, 3);

    // An angle that is not a quarter turn leaves the pixels as they are but still resets the
    // pivot, while 0 keeps the pivot too.
    const TextureSprite slanted = TextureManager::RotateTexture(source, 45);
    EXPECT_TRUE(slanted.texture.rgba == s.rgba);
    EXPECT_EQ(slanted.pivot, (engine::Vector2{0, 0}));
    const TextureSprite same = TextureManager::RotateTexture(source, 0);
    EXPECT_EQ(same.pivot, source.pivot);
}

}  // namespace
}  // namespace halden

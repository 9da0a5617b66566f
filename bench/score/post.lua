-- Score posts that each change what is stored, the same mix in every round:
--   7 in 10: a stored player (of the PLAYERS seeded ids) with a new best score, posted with
--            the name, picture and country the seeder gave that player;
--   2 in 10: a stored player with race counters to add (win or lose) and an older score;
--   1 in 10: a new player.
-- Arguments (after `--` on wrk's command line): ROUND THREADS PLAYERS. Each wrk thread posts
-- its own share of the ids (id % THREADS), so one player's posts come from one thread, and
-- a post's score is the player's seeded score plus ROUND * 10,000,000 plus the thread's
-- running count: higher than any earlier post of that player, in this round or an earlier
-- one. tz_score_seed computes the seeded country and score from the id the same way.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
local thread_index = 0
setup = function(thread)
  thread:set("index", thread_index)
  thread_index = thread_index + 1
end

local round, threads, players, n = 1, 1, 1000000, 0
local countries = {}
for i = 0, 49 do
  countries[i] = string.char(65 + math.floor(i / 26), 65 + i % 26)
end
countries[0] = "VN"

-- The seeder's per-id hash (exact in doubles: id * 2654435761 < 2^53 for ids below 3e6).
local function hash(id) return (id * 2654435761) % 4294967296 end
local function seeded_country(id) return countries[math.floor(hash(id) / 65536) % 50] end
local function seeded_score(id) return hash(id) % 5000000 end

init = function(args)
  round = tonumber(args[1]) or 1
  threads = tonumber(args[2]) or 1
  players = tonumber(args[3]) or 1000000
  math.randomseed(round * 1000 + (index or 0) + 1)
end

local function form(id_user, name, avatar, score, country, win, lose)
  return "table=useTramzoom&idUser=" .. id_user .. "&name=" .. name .. "&avatar=" .. avatar ..
    "&score=" .. score .. "&country=" .. country .. "&win=" .. win .. "&lose=" .. lose ..
    "&fail=0"
end

local function avatar_of(id)
  if id % 3 == 0 then return "https%3A%2F%2Favatars.example%2F" .. id .. ".png" end
  return "Null"
end

request = function()
  n = n + 1
  local kind = n % 10
  local body
  if kind == 9 then
    local id = "bench-" .. round .. "-" .. index .. "-" .. n
    body = form(id, "Runner+" .. id, "Null", math.random(0, 4999999),
      countries[n % 50], 0, 0)
  else
    local id = math.random(0, math.floor(players / threads) - 1) * threads + index
    local score, win, lose = seeded_score(id), 0, 0
    if kind < 7 then
      score = score + round * 10000000 + n
    elseif kind == 7 then
      win = 1
    else
      lose = 1
    end
    body = form("seed-" .. id, "Player+" .. id, avatar_of(id), score, seeded_country(id),
      win, lose)
  end
  return wrk.format("POST", "/PostScoreTZ.php", nil, body)
end

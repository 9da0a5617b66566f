-- Score posts of players already stored (1,000,000 seeded ids), each a durable commit.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
local thread_seed = 0
setup = function(thread)
  thread_seed = thread_seed + 1
  thread:set("seed", thread_seed)
end
init = function()
  math.randomseed(seed or 1)
end
request = function()
  local id = math.random(0, 999999)
  local body = "table=useTramzoom&idUser=seed-" .. id .. "&name=Player+" .. id ..
    "&avatar=Null&score=" .. math.random(0, 6000000) .. "&country=VN&win=0&lose=0&fail=0"
  return wrk.format("POST", "/PostScoreTZ.php", nil, body)
end

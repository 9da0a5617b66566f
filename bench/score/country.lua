-- The country top-30 request of the game, over keep-alive connections.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
local countries = {"VN", "AB", "AC", "AD", "AE", "AF", "AG", "AH"}
local n = 0
request = function()
  n = n + 1
  local body = "table=useTramzoom&limit=30&country=" .. countries[n % #countries + 1]
  return wrk.format("POST", "/GetScoreCountryTZ.php", nil, body)
end

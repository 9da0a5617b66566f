-- The same POST shape against nginx's static reply.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "table=useTramzoom&limit=30&country=VN"

resource "velmora_user" "edsger" {
  email        = "edsger@example.com"
  display_name = "Edsger Dijkstra"
}

resource "velmora_role_binding" "example" {
  user_id    = velmora_user.edsger.id
  role       = "project-admin"
  scope_type = "project"
  scope_id   = "p-web"
}

resource "velmora_user" "example" {
  email        = "ada@example.com"
  display_name = "Ada Lovelace"
}

resource "velmora_secrets_secret" "example" {
  name        = "orders-db"
  description = "Credentials of the orders database"
}

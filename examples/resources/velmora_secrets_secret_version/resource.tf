variable "api_key" {
  description = "The value to store."
  type        = string
  sensitive   = true
}

resource "velmora_secrets_secret" "payments" {
  name = "payments-api-key"
}

resource "velmora_secrets_secret_version" "example" {
  secret_id     = velmora_secrets_secret.payments.id
  secret_string = var.api_key
}

terraform {
  required_providers {
    velmora = {
      source  = "registry.velmora.test/velmora-works/velmora"
      version = "0.16.5"
    }
  }
}

variable "velmora_endpoint" {
  description = "The platform's API, such as https://velmora.example.internal/."
  type        = string
}

variable "velmora_token" {
  description = "An API token; leave it unset to take VELMORA_TOKEN from the environment."
  type        = string
  sensitive   = true
  default     = null
}

variable "velmora_project" {
  description = "The project resources are made in when they name none."
  type        = string
}

provider "velmora" {
  endpoint = var.velmora_endpoint
  token    = var.velmora_token
  project  = var.velmora_project
}

# Any read shows the connection works.
data "velmora_regions" "available" {}
